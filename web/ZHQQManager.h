#pragma once

#include "platform/sdk/QQApi.h"

#include <memory>
#include <string>

class ZHOauthManagerDelegate;
namespace platform::ui {
class ViewController;
}

// The app's one bridge to QQ. At launch it registers the app with QQ; every URL the app is opened
// with passes through it. It runs the QQ login for the login screens and reports the outcome to the
// screen that started it. Sharing and customer service come with the bridges' own screens.
class ZHQQManager : public platform::sdk::QQLoginDelegate, public std::enable_shared_from_this<ZHQQManager> {
public:
    static std::shared_ptr<ZHQQManager> shareInstance();

    // Registers with QQ: the QQ app id, universal links off, the universal-link base as the link.
    void initWithAppId();
    // Hands a returned URL to QQ; answers whether QQ took it.
    bool handleOpenURL(const std::string& url);

    // Asks QQ, in the QQ app, to authorise a login. Without a configured QQ app id it toasts and
    // reports nothing; otherwise `delegate` (held weakly, in place of any earlier one) hears the end.
    void qqLoginWithdelegate(std::weak_ptr<ZHOauthManagerDelegate> delegate);
    std::shared_ptr<ZHOauthManagerDelegate> delegate() const { return m_delegate.lock(); }

    // Customer service. The page: an empty address takes the app information's "app_kzkf_url"; a
    // general page titled "客服中心" is pushed on `screen`'s stack. The chat: a number of five
    // characters or fewer takes the app information's "qq"; without QQ on the device nothing happens.
    void clickToServicePageWithURL(const std::string& url, platform::ui::ViewController& screen);
    void clickToServiceWithQQ(const std::string& number);

    // QQ's reports on the login.
    void qqDidLogin() override;
    void qqDidNotLogin(bool cancelled) override;
    void qqDidNotNetWork() override;

private:
    void reportFailure();

    std::weak_ptr<ZHOauthManagerDelegate> m_delegate;
};
