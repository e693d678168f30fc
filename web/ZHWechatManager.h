#pragma once

#include "platform/sdk/WechatApi.h"
#include "web/OneHandOffAtATime.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class ZHOauthManagerDelegate;

namespace platform::graphics {
class Image;
}

// The app's one bridge to WeChat. At launch it registers the app with WeChat; every URL the app is
// opened with passes through it, and WeChat's responses come back to it. It runs the WeChat login for
// the login screens, pays the orders web pages hand over, and shares pages to a chat or to Moments;
// each outcome goes to the one delegate, held weakly, that the last operation named. A login, a
// payment or a share goes to WeChat once until WeChat answers it (see OneHandOffAtATime). Main thread
// only, except the thumbnail's download and compression.
class ZHWechatManager : public platform::sdk::WechatApiDelegate, public std::enable_shared_from_this<ZHWechatManager> {
public:
    // The most bytes a share's thumbnail may take.
    static constexpr std::size_t thumbnailByteLimit = 3000;

    static std::shared_ptr<ZHWechatManager> shareInstance();

    // Registers with WeChat with the WeChat app id and the universal link "<base>/mobile/"; without a
    // universal-link base it toasts and does not register.
    void initWithAppId();
    // Hands a returned URL to WeChat with this bridge as the receiver; answers WeChat's yes or no.
    bool handleOpenURL(const std::string& url);

    // Asks WeChat to authorise a login ("snsapi_userinfo"); `delegate` (held weakly, in place of any
    // earlier one) hears the end. Each request carries a fresh random state, and only an answer with
    // that state counts: the signing salt, which the app never hands out, is not it. While a login
    // is being answered, another does nothing: the delegate and state stay the first one's.
    void weChatLoginWithdelegate(std::weak_ptr<ZHOauthManagerDelegate> delegate);
    std::shared_ptr<ZHOauthManagerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ZHOauthManagerDelegate> delegate) { m_delegate = std::move(delegate); }

    // Pays an order {"wxtype": "wx", "partnerid", "out_trade_no", "noncestr", "timestamp", "package",
    // "sign"}: toasts when WeChat is missing or cannot pay; an order of another "wxtype", or one while
    // a payment awaits its answer, does nothing.
    void requestWXDataDic(const nlohmann::json& order);
    // Whether a payment was sent and WeChat has not answered it: a page that pays now must not take
    // the delegate from the page whose payment that is.
    bool isPaymentAwaited() const { return m_payment.isAwaited(); }

    // Shares a web page, with the thumbnail loaded and made small off the main thread, to a chat for
    // type "wx" and to Moments for any other; without a thumbnail, the toast "分享失败". Nothing while
    // a share awaits its answer.
    void shareGameInfo(const std::string& type, const std::string& title, const std::string& desc,
        const std::string& url, const std::string& thumbUrl);
    void sendToWxByType(const std::string& type, platform::sdk::WechatWebpageMessage message);
    // Loads and compresses the picture on the global queue; `imageblock` gets it (or null) on the main
    // queue. The block holds the bridge until it has run.
    void downloadThumbImage(const std::string& thumbUrl,
        std::function<void(std::shared_ptr<const platform::graphics::Image>)> imageblock);
    // An image whose JPEG takes fewer than `maxLength` bytes: the image itself when it already does,
    // else the image of a JPEG quality found by halving, shrunk step by step while that is still too
    // big. Null when the image cannot be encoded. Any thread.
    static std::shared_ptr<const platform::graphics::Image> compressImage(
        const std::shared_ptr<const platform::graphics::Image>& image, std::size_t maxLength);

    void onResponse(const platform::sdk::WechatResponse& response) override;

private:
    // Toasts when no universal-link base is set; the operation goes on.
    static void warnWithoutUniversalLink();
    void reportLogin(const platform::sdk::WechatResponse& response);

    std::weak_ptr<ZHOauthManagerDelegate> m_delegate;
    // The state of the login asked for last; empty once answered.
    std::string m_loginState;
    OneHandOffAtATime m_login { "a WeChat login" };
    OneHandOffAtATime m_payment { "a WeChat payment" };
    OneHandOffAtATime m_share { "a WeChat share" };
};
