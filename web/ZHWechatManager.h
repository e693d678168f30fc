#pragma once

#include "platform/sdk/WechatApi.h"

#include <memory>
#include <string>

class ZHOauthManagerDelegate;

// The app's one bridge to WeChat. At launch it registers the app with WeChat; every URL the app is
// opened with passes through it, and WeChat's responses come back to it. It runs the WeChat login for
// the login screens and reports the outcome to the screen that started it. Sharing and payment come
// with the bridges' own screens.
class ZHWechatManager : public platform::sdk::WechatApiDelegate {
public:
    static std::shared_ptr<ZHWechatManager> shareInstance();

    // Registers with WeChat with the WeChat app id and the universal link "<base>/mobile/"; without a
    // universal-link base it toasts and does not register.
    void initWithAppId();
    // Hands a returned URL to WeChat with this bridge as the receiver; answers WeChat's yes or no.
    bool handleOpenURL(const std::string& url);

    // Asks WeChat to authorise a login ("snsapi_userinfo"); `delegate` (held weakly, in place of any
    // earlier one) hears the end. Each request carries a fresh random state, and only an answer with
    // that state counts: the signing salt, which the app never hands out, is not it.
    void weChatLoginWithdelegate(std::weak_ptr<ZHOauthManagerDelegate> delegate);
    std::shared_ptr<ZHOauthManagerDelegate> delegate() const { return m_delegate.lock(); }

    void onResponse(const platform::sdk::WechatResponse& response) override;

private:
    std::weak_ptr<ZHOauthManagerDelegate> m_delegate;
    // The state of the login asked for last; empty once answered.
    std::string m_loginState;
};
