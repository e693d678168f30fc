#pragma once

#include "platform/core/RecentRecords.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::sdk {

// Hears how a QQ login ended, as QQ's session delegate does. Called on the main thread.
class QQLoginDelegate {
public:
    virtual ~QQLoginDelegate() = default;
    // The user allowed it; QQApi::accessToken() and openId() hold what QQ handed back (the token may
    // be empty when QQ gave none).
    virtual void qqDidLogin() = 0;
    virtual void qqDidNotLogin(bool cancelled) = 0;
    virtual void qqDidNotNetWork() = 0;
};

// A news item the app asks QQ to send: a link with its title, description and preview image.
struct QQNewsMessage {
    std::string url;
    std::string title;
    std::string description;
    std::string previewImageUrl;
    bool toQzone { false };
};

// Stands in for QQ's app interface: the app registers once, asks QQ to authorise a login, sends news
// items to a chat or Qzone, and hands QQ the URLs and universal links that QQ returns with. It records
// what it was asked, for tests and the demo host, which also play QQ's part: the user allows or
// refuses the login in the QQ app. An allowed login hands back the signed-in user's open id with an
// access token that QQ's servers vouch for (QQConnectService). One that answers on its own (the demo
// host's) allows every login after answerDelay. One per environment (QQApi::current()). Main thread
// only; the login delegate is held weakly.
class QQApi {
public:
    static constexpr double answerDelay = 0.4;

    static QQApi& current();

    void registerApp(std::string appId, std::string universalLink, bool universalLinksEnabled);
    bool isRegistered() const { return !m_appId.empty(); }
    const std::string& appId() const { return m_appId; }
    const std::string& universalLink() const { return m_universalLink; }
    bool universalLinksEnabled() const { return m_universalLinksEnabled; }

    // A URL QQ opened the app with: QQ's when its scheme is "tencent" followed by the app id.
    bool handleOpenURL(const std::string& url);
    // A universal link: QQ's only when universal links are on and it lies under the registered link.
    bool handleUniversalLink(const std::string& url);

    const core::RecentRecords<std::string>& handledURLs() const { return m_handled; }

    // Opens the QQ app (or a web page, when asked to) for the user to allow a login with these
    // permissions; the outcome goes to `delegate`. Nothing happens before the app registered.
    bool authorize(std::vector<std::string> permissions, bool inWebPage, std::weak_ptr<QQLoginDelegate> delegate);
    int authorizeCount() const { return m_authorizations; }
    const std::vector<std::string>& lastPermissions() const { return m_permissions; }
    bool lastAuthorizeInWebPage() const { return m_inWebPage; }
    // What the last allowed login handed back.
    const std::string& accessToken() const { return m_accessToken; }
    const std::string& openId() const { return m_openId; }

    // Hands a news item to QQ and answers QQ's code at once: 0 sent (QQ installed, that is, the system
    // can open "mqq://", and the app registered), 1 QQ not installed, 6 app not registered, or the
    // answer set with answerNextMessageWith. The outcome comes back later as a returned URL.
    int sendNewsMessage(QQNewsMessage message);
    const core::RecentRecords<QQNewsMessage>& sentMessages() const { return m_sent; }
    // QQ answers the next news item with `code`, whatever the state (tests and the demo host).
    void answerNextMessageWith(int code) { m_nextAnswer = code; }

    // The QQ user signed in on the device.
    void setSignedInOpenId(std::string openId) { m_signedInOpenId = std::move(openId); }
    const std::string& signedInOpenId() const { return m_signedInOpenId; }
    void setAnswersOnItsOwn(bool answers) { m_answersOnItsOwn = answers; }

    // What the user and QQ do with the login asked for last; without one waiting, nothing. Allowed
    // without values, QQ hands back the signed-in user's open id and a token its servers vouch for.
    void allowLogin();
    void allowLogin(std::string accessToken, std::string openId);
    void refuseLogin(bool cancelled);
    void loseNetwork();

private:
    std::shared_ptr<QQLoginDelegate> takeWaitingDelegate();

    std::string m_appId;
    std::string m_universalLink;
    bool m_universalLinksEnabled { false };
    core::RecentRecords<std::string> m_handled;
    int m_authorizations { 0 };
    std::vector<std::string> m_permissions;
    bool m_inWebPage { false };
    bool m_waiting { false };
    std::weak_ptr<QQLoginDelegate> m_delegate;
    core::RecentRecords<QQNewsMessage> m_sent;
    std::optional<int> m_nextAnswer;
    std::string m_accessToken;
    std::string m_openId;
    std::string m_signedInOpenId { "5A0C6E1F92B34D7A8E61C0B4F2D9A357" };
    bool m_answersOnItsOwn { false };
};

} // namespace platform::sdk
