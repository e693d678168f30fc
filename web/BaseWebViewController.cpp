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
#include "mine/JOVAccountSettingVC.h"
#include "mine/JOVChangeNickNameVC.h"
#include "web/JOVWkWebViewVC.h"
#include "web/RecoveringWebView.h"
#include "web/ZHALiPayManager.h"
#include "web/ZHQQManager.h"
#include "web/ZHWechatManager.h"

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
    m_loginChanges = std::make_unique<LoginChangeFollower>(
        [this] { statusAccountLoginInfoChange({ .name = JOVLoginInfoTools::kRURAVOAccountLoginInfoNotification }); },
        JOVLoginInfoTools::kRURAVOAccountLoginInfoNotification);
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

    auto webView = View::make<RecoveringWebView>(frameClearOfHomeIndicator(), configuration);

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

std::vector<std::string> BaseWebViewController::handedOutAddresses() const
{
    // The address the server leads the page to, as it is written there.
    if (m_isFullScreen)
        return { handOffTarget() };
    return {};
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
    // Only this page's claim on the bridges ends: a login waiting on WeChat keeps its answer.
    const ZHOauthManagerDelegate* self = this;
    if (auto wechat = ZHWechatManager::shareInstance(); wechat->delegate().get() == self)
        wechat->setDelegate({});
    if (auto alipay = ZHALiPayManager::shareInstance(); alipay->delegate().get() == self)
        alipay->setDelegate({});
    WebHostNavigation::closePage(*this, true);
}

void BaseWebViewController::clickServiceBtn()
{
    ZHQQManager::shareInstance()->clickToServiceWithQQ("");
}

void BaseWebViewController::clickServiceKZKFURLStr(const std::string& url)
{
    ZHQQManager::shareInstance()->clickToServicePageWithURL(url, this);
}

void BaseWebViewController::clickToWXPage()
{
    auto& application = platform::core::Application::current();
    if (application.canOpenURL("weixin://"))
        application.openURL("weixin://");
}

void BaseWebViewController::clickToSettingVCWithType(const std::string& type)
{
    auto* navigation = navigationController();
    if (JOVLoginInfoTools::getUserInfomationToken().isEmpty() || !navigation)
        return;
    auto settings = std::make_shared<JOVAccountSettingVC>();
    settings->setTypeStr(type);
    navigation->pushViewController(std::move(settings), true);
}

void BaseWebViewController::didReceiveScriptMessage(UserContentController&, const ScriptMessage& message)
{
    using M = WebBridgeMessage;
    const auto& name = message.name;
    auto keep = shared_from_this();
    auto* navigation = navigationController();
    if (name == M::gameGoBack) {
        exitView();
    } else if (name == M::historyBack || name == M::exchangeResult) {
        requestForkUserGetAuthCode();
    } else if (name == M::sy_small_serviceQQ) {
        clickServiceBtn();
    } else if (name == M::launcherWX) {
        clickToWXPage();
    } else if (name == M::zadav_toChangeHeadImg) {
        clickToSettingVCWithType("icon");
    } else if (name == M::zadav_toBindQQ) {
        clickToSettingVCWithType("qq");
    } else if (name == M::zadav_toChangeNickname) {
        if (navigation)
            navigation->pushViewController(std::make_shared<JOVChangeNickNameVC>(), true);
    } else if (name == M::shareRegister) {
        auto page = std::make_shared<JOVWkWebViewVC>();
        page->setWkWebViewType(WkWebViewType::inviteFriends);
        if (navigation)
            navigation->pushViewController(std::move(page), true);
    } else {
        runSharedMessage(name, message.body);
    }
}
