#pragma once

#include "foundation/store/LoginChangeFollower.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ViewController.h"
#include "web/WebPageHost.h"

#include <memory>
#include <string>
#include <vector>

// The web page host without a bar of its own: the trade and earn tabs, which show the operator's
// site pages with the tab bar, and the full-screen cloud-game page. Its page needs a login: without a
// stored token it pushes the login screen each time it comes on screen, and it logs the page in
// through a fresh page code when its view is built and whenever the stored login changes.
//
// The page is its web view's navigation and UI receiver but answers none of their questions, so the
// web view's own behaviour applies. Script messages are registered by name and reach
// didReceiveScriptMessage. Main thread only.
class BaseWebViewController : public platform::ui::ViewController, public WebPageHost {
public:
    std::string className() const override { return "BaseWebViewController"; }

    // Tab pages: a site path ending in the token's place ("/mobile/trade/index/is_app/1/app_token/").
    // Full screen: a complete URL without its ".html" ending. Set before the page is shown.
    const std::string& webUrl() const { return m_webUrl; }
    void setWebUrl(std::string webUrl) { m_webUrl = std::move(webUrl); }

    // Full screen hides the status bar and the tab bar and takes webUrl as a complete URL.
    bool isFullScreen() const { return m_isFullScreen; }
    bool prefersStatusBarHidden() const override { return m_isFullScreen; }

    // The names a page may post to this host, in the order they are registered.
    static const std::vector<std::string>& scriptMessageNames();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Pushes the login screen, without animation, set to leave for the last tab if the user backs out.
    void goToLoginVC();
    void setMainView();
    void statusAccountLoginInfoChange(const platform::core::Notification& notice);
    // Each new page code reloads the whole page.
    void reloadWebViewWithCode(const std::string& code) override;
    // Leaves the page for good: the web view stops asking it anything, the WeChat and Alipay bridges
    // forget it (a bridge that now reports to another screen keeps that one) and the page is popped.
    void exitView();

    // Customer service: the QQ chat with the configured number, or the service page.
    void clickServiceBtn();
    void clickServiceKZKFURLStr(const std::string& url);
    // Opens WeChat when the system can.
    void clickToWXPage();
    // With a stored token, pushes the account settings opened for `type` ("icon", "qq", ...).
    void clickToSettingVCWithType(const std::string& type);

    // Every message the page posts arrives here, under one of scriptMessageNames().
    void didReceiveScriptMessage(platform::web::UserContentController& controller,
        const platform::web::ScriptMessage& message) override;

protected:
    platform::ui::ViewController& hostScreen() override { return *this; }
    // The cloud game's address came from the operator's server.
    std::vector<std::string> handedOutAddresses() const override;
    void setIsFullScreen(bool isFullScreen) { m_isFullScreen = isFullScreen; }

private:
    // The address the page code leads to.
    std::string handOffTarget() const;

    std::string m_webUrl;
    bool m_isFullScreen { false };
    // A page code is asked only when the stored login really changed.
    std::unique_ptr<LoginChangeFollower> m_loginChanges;
};
