#pragma once

#include "platform/core/RecentRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::graphics {
class Image;
}

namespace platform::sdk {

// A response WeChat hands back when it returns to the app.
struct WechatResponse {
    enum class Kind { auth, message, pay };
    Kind kind { Kind::message };
    int errCode { 0 };
    std::string code;
    std::string state;
};

// A login authorisation the app asks WeChat for; the response carries the state back.
struct WechatAuthRequest {
    std::string scope;
    std::string state;
};

// A WeChat Pay request, filled from the order the operator's server made.
struct WechatPayRequest {
    std::string partnerId;
    std::string prepayId;
    std::string nonceStr;
    std::uint32_t timeStamp { 0 };
    std::string package;
    std::string sign;
};

// A web-page message sent to a chat (scene 0) or to Moments (scene 1).
struct WechatWebpageMessage {
    std::string webpageUrl;
    std::string title;
    std::string description;
    std::shared_ptr<const graphics::Image> thumbnail;
    int scene { 0 };
};

// Receives WeChat's responses. The stand-in delivers them while handling the returned URL.
class WechatApiDelegate {
public:
    virtual ~WechatApiDelegate() = default;
    virtual void onResponse(const WechatResponse&) { }
};

// Stands in for WeChat's app interface: registration with the app id and a universal link, and the
// handling of the URLs and universal links WeChat returns with. It records what it was asked. A login
// the user allows returns to the app with a code that WeChat's servers vouch for the signed-in user's
// open id with (WechatOAuthService); one that answers on its own (the demo host's) allows every login
// after answerDelay. One per environment (WechatApi::current()). Main thread only.
//
// A returned URL is "<app id>://<kind>?errCode=N&code=...&state=..." with kind "oauth", "pay" or
// anything else for a message response; a universal link is the registered link followed by the same
// "<kind>?..." part.
class WechatApi {
public:
    static constexpr double answerDelay = 0.4;

    static WechatApi& current();

    bool registerApp(std::string appId, std::string universalLink);
    bool isRegistered() const { return !m_appId.empty(); }
    const std::string& appId() const { return m_appId; }
    const std::string& universalLink() const { return m_universalLink; }

    bool handleOpenURL(const std::string& url, WechatApiDelegate* delegate);
    bool handleOpenUniversalLink(const std::string& url, WechatApiDelegate* delegate);

    const core::RecentRecords<std::string>& handledURLs() const { return m_handled; }

    // Opens WeChat for the user to allow a login. Its answer comes back later as a returned URL
    // "<app id>://oauth?errCode=N&code=...&state=...". Nothing happens before the app registered.
    bool sendAuthRequest(WechatAuthRequest request);
    const core::RecentRecords<WechatAuthRequest>& authRequests() const { return m_authRequests; }

    // WeChat's part: the user signed in on the device, and the user allowing the login asked for
    // last, which opens the app with "<app id>://oauth?errCode=0&code=...&state=..." (the request's
    // state): whether the app took it; false when no login was asked for.
    void setSignedInOpenId(std::string openId) { m_signedInOpenId = std::move(openId); }
    const std::string& signedInOpenId() const { return m_signedInOpenId; }
    bool allowLastLogin();
    void setAnswersOnItsOwn(bool answers) { m_answersOnItsOwn = answers; }

    // WeChat is installed when the system can open "weixin://"; its app interface is supported
    // unless told otherwise.
    bool isWXAppInstalled() const;
    bool isWXAppSupportApi() const { return m_supported; }
    void setWXAppSupportApi(bool supported) { m_supported = supported; }

    // Opens WeChat to pay, or to send a message; the answer comes back later as a returned URL
    // "<app id>://pay?errCode=N" or "<app id>://message?errCode=N". Nothing happens before the app
    // registered.
    bool sendPayRequest(WechatPayRequest request);
    const core::RecentRecords<WechatPayRequest>& payRequests() const { return m_payRequests; }
    bool sendMessage(WechatWebpageMessage message);
    const core::RecentRecords<WechatWebpageMessage>& sentMessages() const { return m_messages; }

private:
    // Reads the "<kind>?query" part and hands the response on.
    static void deliver(const std::string& kindAndQuery, WechatApiDelegate* delegate);

    std::string m_appId;
    std::string m_universalLink;
    core::RecentRecords<std::string> m_handled;
    core::RecentRecords<WechatAuthRequest> m_authRequests;
    core::RecentRecords<WechatPayRequest> m_payRequests;
    core::RecentRecords<WechatWebpageMessage> m_messages;
    bool m_supported { true };
    std::string m_signedInOpenId { "oGZUI0egBJY1zhBYw2KhdUfwVJJE" };
    bool m_answersOnItsOwn { false };
};

} // namespace platform::sdk
