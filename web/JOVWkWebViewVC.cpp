#include "web/JOVWkWebViewVC.h"

#include "foundation/net/BaseNetManager.h"
#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "platform/core/Device.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/WebView.h"
#include "web/AuthCodeHandOffURL.h"
#include "web/WebBridgeMessage.h"
#include "web/WebHostNavigation.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Application.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Pasteboard.h"
#include "platform/ui/Window.h"
#include "web/WebLinkRules.h"
#include "web/RecoveringWebView.h"
#include "web/ZHQQManager.h"

using namespace platform::web;
using platform::core::Device;
using platform::core::NotificationCenter;
using platform::ui::parent;
using platform::ui::View;

namespace {

// The web view of a page over the bar stops this far above a home indicator.
constexpr double homeIndicatorBottomGap = 30;
// The page's safe area starts this much higher, so the page's own content reaches under the status bar.
constexpr double safeAreaTopShift = -44;

} // namespace

const std::vector<std::string>& JOVWkWebViewVC::scriptMessageNames()
{
    using M = WebBridgeMessage;
    static const std::vector<std::string> names {
        M::zadav_finishPage,
        M::exchangeResult,
        M::sy_small_serviceQQ,
        M::zadav_toCertificate,
        M::zadav_toAddress,
        M::zadav_toBindPhone,
        M::zadav_toBindMail,
        M::zadav_shareFriends,
        M::wxAppPay,
        M::zfbAppPay,
        M::chatQQGroup,
        M::kefuPhone,
        M::launcherWX,
        M::sy_app_kzkf_url,
    };
    return names;
}

std::optional<std::string> JOVWkWebViewVC::sitePathForType(WkWebViewType type)
{
    switch (type) {
    case WkWebViewType::coupon:
        return "/mobile/coupon/index/is_app/1/app_token/";
    case WkWebViewType::couponMessage:
        return "/mobile/coupon/index/type/1/is_app/1/app_token/";
    case WkWebViewType::inviteFriends:
        return "/mobile/user/invite_friends/is_app/1/app_token/";
    case WkWebViewType::trialPlay:
        return "/mobile/tplay/index/is_app/1/app_token/";
    case WkWebViewType::subAccount:
        return "/mobile/user/user_trumpet/is_app/1/app_token/";
    case WkWebViewType::rebate:
        return "/mobile/user/user_rebate/is_app/1/app_token/";
    case WkWebViewType::pointTask:
        return "/mobile/point/mall_task/is_app/1/app_token/";
    case WkWebViewType::memberCard:
        return "/mobile/mcard/index/is_app/1/app_token/";
    case WkWebViewType::recharge:
        return "/mobile/pay/pay/is_app/1/app_token/";
    case WkWebViewType::feedback:
        return "/mobile/user/feedback/is_app/1/app_token/";
    case WkWebViewType::url:
    case WkWebViewType::launchAdvert:
    case WkWebViewType::customerService:
        break;
    }
    return std::nullopt;
}

std::string JOVWkWebViewVC::customerServiceURL()
{
    return SYGetBaseSettingTools::getAPPBaseURLStr() + "/mobile/user/service/is_app/1/promote_id/"
        + BaseNetManager::getChannelInfo();
}

std::vector<std::string> JOVWkWebViewVC::handedOutAddresses() const
{
    // The caller's address came from the operator's server: a banner's, an article's, an advert's.
    if (m_wkWebViewType == WkWebViewType::url || m_wkWebViewType == WkWebViewType::launchAdvert)
        return { m_urlStr };
    return {};
}

bool JOVWkWebViewVC::coversBar() const
{
    const auto type = static_cast<unsigned>(m_wkWebViewType);
    return type >= static_cast<unsigned>(WkWebViewType::coupon) && type <= static_cast<unsigned>(WkWebViewType::feedback);
}

void JOVWkWebViewVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle(m_titleStr);
    setMainView();
    m_payObservation = NotificationCenter::current().observeOnce(kCenterUserPayChange,
        [this](const platform::core::Notification& notice) { appGoForegroud(notice); });
}

void JOVWkWebViewVC::viewWillAppear(bool animated)
{
    JOVBaseViewController::viewWillAppear(animated);
    // The launch advert is left only by its back button, which leads on to the app.
    if (m_wkWebViewType == WkWebViewType::launchAdvert) {
        if (auto* navigation = navigationController())
            navigation->setInteractivePopEnabled(false);
    }
}

void JOVWkWebViewVC::viewWillDisappear(bool animated)
{
    JOVBaseViewController::viewWillDisappear(animated);
    if (m_wkWebViewType == WkWebViewType::launchAdvert) {
        if (auto* navigation = navigationController())
            navigation->setInteractivePopEnabled(true);
    }
}

void JOVWkWebViewVC::setMainView()
{
    auto webView = View::make<RecoveringWebView>();
    // Under the bar, also for the pages that lie over it: its back button is the way out of a page
    // that went.
    webView->setFailurePlace(bContentView);
    if (Device::current().isSystemVersionAtLeast("11")) {
        setAdditionalSafeAreaInsets({ safeAreaTopShift, 0, 0, 0 });
        webView->setContentInsetAdjustment(ContentInsetAdjustment::scrollableAxes);
    } else {
        webView->setContentInsetAdjustment(ContentInsetAdjustment::never);
    }

    if (coversBar()) {
        // The bar's back button lies under the page, which offers its own way out.
        setNavTitle("");
        view()->addSubview(webView);
        webView->anchors()
            .left(parent().left())
            .right(parent().right())
            .top(parent().top(), JOVDeviceFacts::statusBarAllowance())
            .bottom(parent().bottom(), JOVDeviceFacts::isHomeIndicatorDevice() ? -homeIndicatorBottomGap : 0);
    } else {
        bContentView->addSubview(webView);
        webView->anchors().edges(parent());
    }

    adoptWebView(std::move(webView), std::static_pointer_cast<JOVWkWebViewVC>(shared_from_this()), scriptMessageNames());
    reloadWebView();
}

void JOVWkWebViewVC::reloadWebView()
{
    switch (m_wkWebViewType) {
    case WkWebViewType::url:
    case WkWebViewType::launchAdvert:
        wkWebview()->load({ m_urlStr, {} });
        return;
    case WkWebViewType::customerService:
        wkWebview()->load({ customerServiceURL(), {} });
        return;
    default:
        // The operator's pages wait for their code; a type outside 0-12 stays empty.
        if (sitePathForType(m_wkWebViewType))
            requestForkUserGetAuthCode();
        return;
    }
}

void JOVWkWebViewVC::reloadWebViewWithCode(const std::string& code)
{
    const auto path = sitePathForType(m_wkWebViewType);
    if (path && wkWebview())
        wkWebview()->load({ AuthCodeHandOffURL::urlWithCode(code, AuthCodeHandOffURL::siteTarget(*path)), {} });
}

void JOVWkWebViewVC::clickBackBtn()
{
    // Closing is asked for from many sides (the button, the page, a payment return); once the page
    // has left its stack, a late request neither runs the block again nor closes another screen.
    if (!navigationController())
        return;
    auto keep = shared_from_this();
    if (m_wkWebViewType == WkWebViewType::launchAdvert && m_block)
        m_block();
    WebHostNavigation::closePage(*this, true);
}

void JOVWkWebViewVC::appGoForegroud(const platform::core::Notification& notice)
{
    m_payObservation.cancel();
    // Any result text, the empty one included, means the payment app came back through our scheme.
    const auto result = notice.userInfo.find("result");
    if (result != notice.userInfo.end() && result->is_string())
        clickBackBtn();
}

void JOVWkWebViewVC::clickServiceBtnWithQQ(const std::string& qq)
{
    ZHQQManager::shareInstance()->clickToServiceWithQQ(qq);
}

void JOVWkWebViewVC::clickServiceKZKFURLStr(const std::string& url)
{
    ZHQQManager::shareInstance()->clickToServicePageWithURL(url, this);
}

void JOVWkWebViewVC::launcherQQGroupByNumber(const std::string& number)
{
    ZHQQManager::shareInstance()->launcherQQGroupByNumber(number);
}

void JOVWkWebViewVC::kefuPhone(const std::string& number)
{
    if (number.empty())
        return;
    // One hidden view serves every call: a view per call would pile up on the window for good.
    if (!m_phoneWebView) {
        m_phoneWebView = View::make<WebView>(platform::ui::Rect {});
        m_phoneWebView->setHidden(true);
        if (auto window = platform::core::Application::current().keyWindow())
            window->addSubview(m_phoneWebView);
    }
    m_phoneWebView->load({ "tel:" + number, {} });
}

void JOVWkWebViewVC::launcherWX(const std::string& name)
{
    auto& pasteboard = platform::core::Pasteboard::current();
    pasteboard.setString(name);
    if (pasteboard.string())
        JOVBaseTipsView::showWithTitle("已复制公众号");
    auto& application = platform::core::Application::current();
    if (application.canOpenURL("weixin://"))
        application.openURL("weixin://");
}

void JOVWkWebViewVC::decidePolicyForNavigationAction(WebView& webView, const NavigationAction& action,
    NavigationDecisionHandler decisionHandler)
{
    if (!action.hasTargetFrame) {
        openNewWindowHere(webView, action, std::move(decisionHandler));
        return;
    }
    const auto decision = WebLinkRules::decide(action.request.url, true);
    if (refusesToLeave(action, decision.handedOn.has_value())) {
        decisionHandler(NavigationActionPolicy::cancel);
        return;
    }
    auto& application = platform::core::Application::current();
    if (decision.handedOn)
        application.openURL(*decision.handedOn);
    if (decision.allow && platform::core::Application::schemeOf(action.request.url) == "tel") {
        // A phone number is no page: the engine shows nothing for it, and the system offers the call,
        // as it does for the page's "kefuPhone".
        decisionHandler(NavigationActionPolicy::cancel);
        application.openURL(action.request.url);
        return;
    }
    if (decision.allow) {
        decisionHandler(NavigationActionPolicy::allow);
        return;
    }
    decisionHandler(NavigationActionPolicy::cancel);
    platform::core::MainQueue::after(closeAfterHandOff,
        [self = std::static_pointer_cast<JOVWkWebViewVC>(shared_from_this())] { self->clickBackBtn(); });
}

void JOVWkWebViewVC::didReceiveScriptMessage(UserContentController&, const ScriptMessage& message)
{
    // The operator's pages lie over the bar's back button, so closing themselves is their own way out.
    using M = WebBridgeMessage;
    const auto& name = message.name;
    auto keep = shared_from_this();
    if (name == M::zadav_finishPage || name == M::exchangeResult)
        clickBackBtn();
    else if (name == M::sy_small_serviceQQ)
        clickServiceBtnWithQQ(bodyTextForm(message.body));
    else if (name == M::kefuPhone && message.body.is_string())
        kefuPhone(message.body.get<std::string>());
    else if (name == M::launcherWX)
        launcherWX(bodyTextForm(message.body));
    else
        runSharedMessage(name, message.body);
}
