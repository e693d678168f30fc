#include "web/JOVPlayGameWkWebViewVC.h"

#include "app/AppDelegate.h"
#include "foundation/net/BaseNetManager.h"
#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/StackRoot.h"
#include "foundation/ui/UIDeviceTFDevice.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Environment.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Pasteboard.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/web/WebView.h"
#include "web/AuthCodeHandOffURL.h"
#include "web/GameLoadingView.h"
#include "web/WebBridgeMessage.h"
#include "web/WebHostNavigation.h"
#include "foundation/store/JsonRecord.h"
#include "platform/core/WorkQueue.h"
#include "web/WebLinkRules.h"
#include "web/ZHQQManager.h"

#include <algorithm>
#include <utility>

using namespace platform::web;
using platform::core::Application;
using platform::core::Device;
using platform::ui::View;

namespace {

// The device orientation values the player turns the app to.
constexpr int portraitOrientation = 1;
constexpr int landscapeHomeButtonRight = 3;
// The page's safe area starts this much higher, so the game reaches under the status bar's place.
constexpr double playerSafeAreaTopShift = -44;
// The HTTP statuses of a server's error pages start here.
constexpr int firstErrorStatus = 400;

} // namespace

std::string JOVPlayGameWkWebViewVC::H5GameURL(const std::string& gameId)
{
    return SYGetBaseSettingTools::getAPPBaseURLStr() + "/mobile/game/open_game/game_id/" + gameId + "/token/"
        + JOVLoginInfoTools::getUserInfomationToken().str() + "/is_ios/1/pid/" + BaseNetManager::getChannelInfo() + ".html";
}

std::string JOVPlayGameWkWebViewVC::userAgentFromAgent(const std::string& agent)
{
    std::string joined = agent;
    const auto trimEnd = [&joined] {
        while (!joined.empty() && (joined.back() == '/' || joined.back() == ' ' || joined.back() == '\t'))
            joined.pop_back();
    };
    trimEnd();
    // An agent a player marked already (the defaults' one, for every later player) is marked once.
    if (joined.ends_with(userAgentSuffix)) {
        joined.resize(joined.size() - std::string_view(userAgentSuffix).size());
        trimEnd();
    }
    return joined + " " + userAgentSuffix;
}

const std::vector<std::string>& JOVPlayGameWkWebViewVC::scriptMessageNames()
{
    using M = WebBridgeMessage;
    static const std::vector<std::string> names {
        M::gameErrBack,
        M::chatqq,
        M::gameGoBack,
        M::goMall,
        M::RealName,
        M::historyBack,
        M::exchangeResult,
        M::wxAppPay,
        M::zfbAppPay,
        M::Add_game_to_desktop,
        M::copyMsg,
        M::h5shellAndAppReLogin,
        M::chatQQGroup,
        M::backHome,
        M::zadav_toCertificate,
        M::zadav_toAddress,
        M::zadav_toBindPhone,
        M::zadav_toBindMail,
        M::sy_app_kzkf_url,
    };
    return names;
}

void JOVPlayGameWkWebViewVC::turnApp(bool landscape)
{
    if (auto* app = dynamic_cast<AppDelegate*>(Application::current().delegate().get()))
        app->allowRotation = landscape;
    UIDeviceTFDevice::switchNewOrientation(landscape ? landscapeHomeButtonRight : portraitOrientation);
}

void JOVPlayGameWkWebViewVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    if (isLandscapeGame())
        turnApp(true);
    setNeedsStatusBarAppearanceUpdate();
    view()->setBackgroundColor(platform::ui::Color::black());
    setWKWebView();
}

void JOVPlayGameWkWebViewVC::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    auto* navigation = navigationController();
    if (navigation)
        navigation->setNavigationBarHidden(true, false);
    if (auto* tabs = tabBarController())
        tabs->tabBar().setHidden(true);
    Application::current().setIdleTimerDisabled(true);
    m_onScreen = true;
    if (isLandscapeGame()) {
        // Back from a screen the game opened (which turned the app to portrait when it came): the
        // game's page was laid out sideways and stays so.
        if (Device::current().orientation() != landscapeHomeButtonRight)
            turnApp(true);
        updateSwipeBack();
    }
}

void JOVPlayGameWkWebViewVC::updateSwipeBack()
{
    if (!isLandscapeGame() || !m_onScreen)
        return;
    // A landscape game cannot be swiped away, the edge being part of its playing field; a page that
    // shows nothing has no field and no controls, and the swipe is the way out.
    if (auto* navigation = navigationController())
        navigation->setInteractivePopEnabled(!m_gameShowing);
}

void JOVPlayGameWkWebViewVC::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    m_onScreen = false;
    if (isLandscapeGame()) {
        if (auto* navigation = navigationController())
            navigation->setInteractivePopEnabled(true);
        turnApp(false);
    }
    Application::current().setIdleTimerDisabled(false);
}

void JOVPlayGameWkWebViewVC::setWKWebView()
{
    // The screen as it is now, turned already for a landscape game. A full-screen game keeps clear
    // of a home indicator's edges; any other covers the screen. Nothing re-lays it out later.
    const auto frame = m_fullscreen == "1" ? frameClearOfHomeIndicator() : JOVDeviceFacts::screenBounds();
    auto webView = View::make<WebView>(frame, WebViewConfiguration());
    if (Device::current().isSystemVersionAtLeast("11")) {
        setAdditionalSafeAreaInsets({ playerSafeAreaTopShift, 0, 0, 0 });
        webView->setContentInsetAdjustment(ContentInsetAdjustment::scrollableAxes);
    } else {
        webView->setContentInsetAdjustment(ContentInsetAdjustment::never);
    }
    webView->setScrollEnabled(false);
    std::weak_ptr<JOVPlayGameWkWebViewVC> weak = std::static_pointer_cast<JOVPlayGameWkWebViewVC>(shared_from_this());
    webView->onPageChange = [weak](WebView&) {
        if (auto self = weak.lock())
            self->pageDidChange();
    };
    view()->addSubview(webView);
    adoptWebView(std::move(webView), std::static_pointer_cast<JOVPlayGameWkWebViewVC>(shared_from_this()),
        scriptMessageNames());
    m_loadingView = View::make<GameLoadingView>([weak] {
        if (auto self = weak.lock())
            self->exitView();
    });
    view()->addSubview(m_loadingView);
    m_loadingView->anchors().edges(platform::ui::parent());
    setUserAgent();
    // The page code does not wait for the agent: the game page loads only once the code is here.
    requestForkUserGetAuthCode();
}

void JOVPlayGameWkWebViewVC::setUserAgent()
{
    std::weak_ptr<JOVPlayGameWkWebViewVC> weak = std::static_pointer_cast<JOVPlayGameWkWebViewVC>(shared_from_this());
    wkWebview()->evaluateJavaScript("navigator.userAgent", [weak](const nlohmann::json& result, const auto&) {
        auto self = weak.lock();
        if (!self)
            return;
        if (result.is_string() && !result.get<std::string>().empty()) {
            const std::string agent = userAgentFromAgent(result.get<std::string>());
            // Every later web view that takes its agent from the defaults marks its requests so too.
            auto& defaults = platform::core::UserDefaults::current();
            defaults.registerDefaults({ { userAgentDefaultsKey, agent } });
            defaults.synchronize();
            if (self->wkWebview())
                self->wkWebview()->setCustomUserAgent(agent);
        }
        self->m_userAgentSettled = true;
        if (auto code = std::exchange(self->m_codeAwaitingUserAgent, std::nullopt))
            self->reloadWebViewWithCode(*code);
    });
}

void JOVPlayGameWkWebViewVC::reloadWebViewWithCode(const std::string& code)
{
    // The game's requests carry the player's agent: a code that comes before the agent is known waits
    // for it.
    if (!m_userAgentSettled) {
        m_codeAwaitingUserAgent = code;
        return;
    }
    if (wkWebview())
        wkWebview()->load({ AuthCodeHandOffURL::urlWithCode(code, H5GameURL(m_gameId)), {} });
}

void JOVPlayGameWkWebViewVC::exitView()
{
    WebHostNavigation::closePage(*this, true);
}

void JOVPlayGameWkWebViewVC::gameErrBack()
{
    // The timer holds the player for its second; by then a screen the game opened may lie above it,
    // which exitView leaves alone.
    platform::core::MainQueue::after(errorCloseDelay,
        [self = std::static_pointer_cast<JOVPlayGameWkWebViewVC>(shared_from_this())] { self->exitView(); });
}

void JOVPlayGameWkWebViewVC::backHome()
{
    StackRoot::popToRoot(*this, true);
}

void JOVPlayGameWkWebViewVC::goMall()
{
    if (!navigationController())
        return;
    // The mall's page is built, and every tab laid out, at the window's frame of the moment: the
    // window is upright again before the tab changes, not only when the player has gone.
    if (isLandscapeGame())
        turnApp(false);
    // Without a tab at that index the tab stays as it is.
    StackRoot::popToRoot(*this, true, [](platform::ui::TabBarController& tabs) {
        if (tabs.viewControllers().size() > mallTabIndex)
            tabs.setSelectedIndex(mallTabIndex);
    });
}

void JOVPlayGameWkWebViewVC::decidePolicyForNavigationResponse(WebView&, const NavigationResponse& response,
    NavigationResponseDecisionHandler decisionHandler)
{
    // An error page ("地址有误", "登录已过期") has no way back to the app: the game's own controls are
    // not on it.
    const bool errorPage = response.isForMainFrame && response.statusCode >= firstErrorStatus;
    decisionHandler(errorPage ? NavigationResponsePolicy::cancel : NavigationResponsePolicy::allow);
}

void JOVPlayGameWkWebViewVC::didStartProvisionalNavigation(WebView&)
{
    m_gameNavigationStarted = true;
    // A page loaded again after its process ended has its whole time.
    if (std::exchange(m_awaitingRecovery, false))
        m_loadDeadline.reset();
    updateLoadClock();
}

void JOVPlayGameWkWebViewVC::didFinishNavigation(WebView&)
{
    updateLoadClock();
}

void JOVPlayGameWkWebViewVC::didFailNavigation(WebView&, const WebError& error)
{
    // The page had begun to replace the game's: what came of it need not hold the game's controls.
    if (error.code != WebError::cancelledCode)
        closeForFailure(loadFailureMessage);
}

void JOVPlayGameWkWebViewVC::didFailProvisionalNavigation(WebView&, const WebError& error)
{
    if (error.code != WebError::cancelledCode && !m_gameCame) {
        closeForFailure(loadFailureMessage);
        return;
    }
    // Nothing of the new page came: a game that showed keeps its page, and its way out.
    updateLoadClock();
}

void JOVPlayGameWkWebViewVC::updateLoadClock()
{
    const auto& web = wkWebview();
    if (web && !web->hasEndedPage())
        m_gameShowing = web->hasPaintedContent();
    if (m_gameShowing) {
        m_gameCame = true;
        // A later page that takes the game's place has its whole time.
        m_loadDeadline.reset();
    }
    if (m_loadingView)
        m_loadingView->setHidden(m_gameShowing);
    const bool runs = !m_gameShowing && m_gameNavigationStarted && !m_awaitingRecovery && m_openPanels == 0;
    auto& loop = *platform::core::Environment::current().runLoop;
    const bool parked = m_loadDeadline && m_loadDeadline->fireDate() == platform::core::Timer::distantFuture;
    if (runs && !m_loadDeadline) {
        std::weak_ptr<JOVPlayGameWkWebViewVC> weak = std::static_pointer_cast<JOVPlayGameWkWebViewVC>(shared_from_this());
        m_loadDeadline = platform::core::Timer::scheduled(loadDeadlineSeconds, platform::core::Timer::Repeats::no, [weak] {
            if (auto self = weak.lock())
                self->loadDeadlinePassed();
        });
    } else if (runs && parked) {
        m_loadDeadline->setFireDate(loop.now() + m_loadTimeLeft);
    } else if (!runs && m_loadDeadline && !parked) {
        m_loadTimeLeft = std::max(0.0, m_loadDeadline->fireDate() - loop.now());
        m_loadDeadline->setFireDate(platform::core::Timer::distantFuture);
    }
}

void JOVPlayGameWkWebViewVC::loadDeadlinePassed()
{
    m_loadDeadline.reset();
    // Still coming, or come and blank: the game's controls are not there, whatever the engine says.
    if (!m_gameShowing)
        closeForFailure(loadFailureMessage);
}

std::shared_ptr<void> JOVPlayGameWkWebViewVC::holdWhilePanelOpen()
{
    ++m_openPanels;
    updateLoadClock();
    std::weak_ptr<JOVPlayGameWkWebViewVC> weak = std::static_pointer_cast<JOVPlayGameWkWebViewVC>(shared_from_this());
    return std::shared_ptr<void>(nullptr, [weak](void*) {
        if (auto self = weak.lock()) {
            --self->m_openPanels;
            self->updateLoadClock();
        }
    });
}

void JOVPlayGameWkWebViewVC::reloadAfterFailure()
{
    if (m_gameShowing) {
        closeForFailure(processFailureMessage);
        return;
    }
    m_awaitingRecovery = true;
    updateLoadClock();
    WebPageHost::reloadAfterFailure();
}

void JOVPlayGameWkWebViewVC::pageDidChange()
{
    updateLoadClock();
    updateSwipeBack();
}

void JOVPlayGameWkWebViewVC::webContentProcessDidTerminate(WebView&)
{
    closeForFailure(processFailureMessage);
}

void JOVPlayGameWkWebViewVC::closeForFailure(const char* message)
{
    if (!navigationController())
        return;
    auto keep = shared_from_this();
    exitView();
    JOVBaseTipsView::showWithTitle(message);
}

void JOVPlayGameWkWebViewVC::h5shellAndAppReLogin()
{
    // The player is gone after the first ask: a second (a page that asks twice in a moment) would
    // push a second login screen.
    if (std::exchange(m_reLoginAsked, true))
        return;
    auto keep = shared_from_this();
    JOVLoginInfoTools::removeLoginInfo();
    exitView();
    if (m_block)
        m_block();
}

void JOVPlayGameWkWebViewVC::didReceiveScriptMessage(UserContentController&, const ScriptMessage& message)
{
    // One branch per name the player serves; a registered name without a branch is accepted and
    // does nothing.
    using M = WebBridgeMessage;
    const auto& name = message.name;
    if (name == M::gameGoBack)
        exitView();
    else if (name == M::gameErrBack)
        gameErrBack();
    else if (name == M::backHome)
        backHome();
    else if (name == M::goMall)
        goMall();
    else if (name == M::h5shellAndAppReLogin)
        h5shellAndAppReLogin();
    else if (name == M::historyBack || name == M::exchangeResult)
        requestForkUserGetAuthCode();
    else if (name == M::copyMsg && message.body.is_string())
        platform::core::Pasteboard::current().setString(message.body.get<std::string>());
    else if (name == M::chatqq) {
        if (Application::current().canOpenURL("mqq://"))
            clickServiceBtnWithQQ(bodyTextForm(message.body));
    } else if (name == M::Add_game_to_desktop)
        addGameToDesktop(message.body);
    else if (name == M::RealName)
        return;
    else
        runSharedMessage(name, message.body);
}

void JOVPlayGameWkWebViewVC::clickServiceBtnWithQQ(const std::string& qq)
{
    ZHQQManager::shareInstance()->clickToServiceWithQQ(qq);
}

void JOVPlayGameWkWebViewVC::clickServiceKZKFURLStr(const std::string& url)
{
    ZHQQManager::shareInstance()->clickToServicePageWithURL(url, this);
}

void JOVPlayGameWkWebViewVC::launcherQQGroupByNumber(const std::string& number)
{
    ZHQQManager::shareInstance()->launcherQQGroupByNumber(number);
}

void JOVPlayGameWkWebViewVC::addGameToDesktop(const nlohmann::json& body)
{
    if (!body.is_object())
        return;
    // The token opens the account: only the operator's own site (its port too) may receive it, as
    // the browser will read the whole address that carries it.
    const auto address = addressFromPage(JsonRecord::textOfEntry(body, "url").str() + "/token/"
            + JOVLoginInfoTools::getUserInfomationToken().str(),
        WebBridgeMessage::Add_game_to_desktop);
    if (address)
        Application::current().openURL(*address);
}

void JOVPlayGameWkWebViewVC::decidePolicyForNavigationAction(WebView& webView, const NavigationAction& action,
    NavigationDecisionHandler decisionHandler)
{
    if (!action.hasTargetFrame) {
        openNewWindowHere(webView, action, std::move(decisionHandler));
        return;
    }
    const std::string& url = action.request.url;
    const auto decision = WebLinkRules::decide(url, false);
    if (refusesToLeave(action, decision.handedOn.has_value())) {
        decisionHandler(NavigationActionPolicy::cancel);
        return;
    }
    // The player offers the call itself: the web view, which would offer it for a dial link it
    // loads, must not offer a second one.
    const bool dial = Application::schemeOf(url) == "tel";
    if (dial) {
        const std::string prompt = "telprompt://" + url.substr(url.find(':') + 1);
        platform::core::GlobalQueue::async([prompt] { Application::current().openURL(prompt); });
    }
    if (decision.handedOn)
        Application::current().openURL(*decision.handedOn);
    decisionHandler(decision.allow && !dial ? NavigationActionPolicy::allow : NavigationActionPolicy::cancel);
}
