#include "web/BaseWebViewController.h"

#include "account/JOVLoginVC.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/web/WebView.h"
#include "web/AuthCodeHandOffURL.h"
#include "web/WebBridgeMessage.h"
#include "web/WebHostNavigation.h"

using namespace platform::web;
using platform::core::Device;
using platform::core::NotificationCenter;
using platform::ui::View;

const std::vector<std::string>& BaseWebViewController::scriptMessageNames()
{
    using M = WebBridgeMessage;
    static const std::vector<std::string> names {
        M::gameGoBack,
        M::sy_small_serviceQQ,
        M::zadav_toCertificate,
        M::zadav_toAddress,
        M::zadav_toBindPhone,
        M::zadav_toBindMail,
        M::zadav_toChangeHeadImg,
        M::zadav_toBindQQ,
        M::zadav_toChangeNickname,
        M::exchangeResult,
        M::historyBack,
        M::wxAppPay,
        M::zfbAppPay,
        M::shareRegister,
        M::launcherWX,
        M::zadav_shareFriends,
        M::sy_app_kzkf_url,
    };
    return names;
}

void BaseWebViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setBackgroundColor(JOVToolClass::getColorWithHexString("#ffffff", 1));
    setNeedsStatusBarAppearanceUpdate();
    setMainView();
    m_loginObservation = NotificationCenter::current().addObserver(JOVLoginInfoTools::kRURAVOAccountLoginInfoNotification,
        [this](const platform::core::Notification& notice) { statusAccountLoginInfoChange(notice); });
}

void BaseWebViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    if (auto* tabs = tabBarController())
        tabs->tabBar().setHidden(m_isFullScreen);
    platform::core::Application::current().setIdleTimerDisabled(true);
    if (JOVLoginInfoTools::getUserInfomationToken().isEmpty())
        goToLoginVC();
}

void BaseWebViewController::viewWillDisappear(bool animated)
{
    // The web view and its script messages stay for the page's whole life.
    ViewController::viewWillDisappear(animated);
}

void BaseWebViewController::goToLoginVC()
{
    auto* navigation = navigationController();
    if (!navigation)
        return;
    auto login = std::make_shared<JOVLoginVC>();
    login->setIsTransaction(true);
    navigation->pushViewController(std::move(login), false);
}

void BaseWebViewController::setMainView()
{
    WebViewConfiguration configuration;
    configuration.setAllowsInlineMediaPlayback(true);
    configuration.setMediaTypesRequiringUserActionForPlayback(MediaTypes::none);

    auto webView = View::make<WebView>(frameClearOfHomeIndicator(), configuration);

    if (Device::current().isSystemVersionAtLeast("11")) {
        setAdditionalSafeAreaInsets({});
        webView->setContentInsetAdjustment(ContentInsetAdjustment::scrollableAxes);
    } else {
        webView->setContentInsetAdjustment(ContentInsetAdjustment::never);
    }
    webView->setAllowsBackForwardNavigationGestures(true);
    view()->addSubview(webView);
    adoptWebView(std::move(webView), std::static_pointer_cast<BaseWebViewController>(shared_from_this()),
        scriptMessageNames());

    if (!JOVLoginInfoTools::getUserInfomationToken().isEmpty())
        requestForkUserGetAuthCode();
}

void BaseWebViewController::statusAccountLoginInfoChange(const platform::core::Notification&)
{
    requestForkUserGetAuthCode();
}

std::string BaseWebViewController::handOffTarget() const
{
    if (m_isFullScreen)
        return m_webUrl + ".html";
    return AuthCodeHandOffURL::siteTarget(m_webUrl);
}

void BaseWebViewController::reloadWebViewWithCode(const std::string& code)
{
    if (wkWebview())
        wkWebview()->load({ AuthCodeHandOffURL::urlWithCode(code, handOffTarget()), {} });
}

void BaseWebViewController::exitView()
{
    if (wkWebview()) {
        wkWebview()->setUIDelegate({});
        wkWebview()->setNavigationDelegate({});
    }
    WebHostNavigation::closePage(*this, true);
}

void BaseWebViewController::didReceiveScriptMessage(UserContentController&, const ScriptMessage& message)
{
    // The page's calls into the app, one branch per name; a registered name without a branch is
    // accepted and does nothing.
    if (message.name == WebBridgeMessage::historyBack || message.name == WebBridgeMessage::exchangeResult)
        requestForkUserGetAuthCode();
}
