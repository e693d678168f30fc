/*
 * Puts a web engine behind a view: what the app asks goes down to m_engine, and what the engine
 * asks or tells comes back through the private WebEngineClient overrides, which update the load
 * state and then call the weakly held delegates. Loads pass through asked() and loadingEngine(),
 * which puts a new engine in place of one whose process ended. m_navigationUnderway, m_askedLoad
 * and m_loadingAgain together decide whether a load is under way and whether a page lost with its
 * process is tried again. Delegates and callbacks may destroy the view in the middle of a call, so
 * several methods hold a weak pointer to it and check that before they touch a member again.
 */
#include "platform/web/WebView.h"

#include "platform/core/Application.h"

#include "platform/core/Device.h"
#include "platform/core/Environment.h"
#include "platform/core/MainQueue.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Url.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/web/WebEngineFactory.h"

#include <utility>

namespace platform::web {

namespace {

constexpr const char* userAgentDefaultsKey = "UserAgent";
// The wheel a page that is still coming shows, in points.
constexpr double waitingWheelSize = 28;

// evaluatedScripts() and loadedRequests() return references, so the empty lists they give without
// a recording engine must outlive the call.
const std::vector<std::string> noScripts;
const std::vector<URLRequest> noRequests;

} // namespace

WebView::WebView(ui::Rect frame, WebViewConfiguration configuration)
    : View(frame)
    , m_configuration(std::move(configuration))
{
    // A page without a background of its own shows white.
    setBackgroundColor(graphics::Color::white());
    // No shared_ptr owns the view during its constructor, so weak_from_this() would be empty here;
    // makeEngine() must not depend on it.
    makeEngine();
}

WebView::~WebView() = default;

// Also runs later, when loadingEngine() replaces an engine that ended, so everything an engine has
// to know about this view must be handed over here and not just in the setters.
void WebView::makeEngine()
{
    // WebEngineClient is a private base, so the conversion is allowed only inside this class;
    // std::make_unique could not do it from a WebView reference.
    WebEngineClient& client = *this;
    // The old engine is destroyed before the new one is made. m_recordingEngine may point into it,
    // so it is cleared at once.
    m_engine.reset();
    m_recordingEngine = nullptr;
    if (const auto& factory = core::Environment::current().webEngines)
        m_engine = factory->makeEngine(client, m_configuration, core::Device::current().profile().scale);
    // Reached without a factory, and also when the factory made no engine, so m_engine is never
    // null after this and the other methods use it unchecked.
    if (!m_engine) {
        auto recording = std::make_unique<RecordingWebEngine>(client);
        m_recordingEngine = recording.get();
        m_engine = std::move(recording);
    }
    // Settled with the first engine and then kept: a later engine gets the same default agent even
    // if the user defaults have changed since.
    if (m_defaultUserAgent.empty())
        m_defaultUserAgent = registeredUserAgent().value_or(m_engine->platformUserAgent());
    // A new engine starts without this view's settings. A view that is already in a window gets no
    // didMoveToWindow() for the new engine, so the on-screen state is passed on here too.
    m_engine->setUserAgent(userAgent());
    m_engine->setViewSize(frame().size);
    if (window())
        m_engine->setOnScreen(true);
}

// When the engine has ended, m_loadingAgain keeps its value: on a second try it is still true, so
// that another end of the process does not lead to a third.
WebEngine& WebView::loadingEngine()
{
    if (!m_engine->hasEnded()) {
        // Another page than the one that went: it gets its own second try.
        m_loadingAgain = false;
        return *m_engine;
    }
    // The new engine is in place before anyone is told, so hasEndedPage() already asks the new one
    // when endedPageDidChange() and onPageChange run.
    makeEngine();
    const auto alive = weak_from_this();
    endedPageDidChange();
    if (!alive.expired())
        pageDidChange();
    return *m_engine;
}

// Keeps the decision object itself and not a copy of its policy, so an answer that the delegate
// gives later is seen by isNavigationUnderway() without a further call.
std::shared_ptr<const NavigationDecision> WebView::asked(const std::function<std::shared_ptr<const NavigationDecision>()>& navigate)
{
    const auto alive = weak_from_this();
    auto decision = navigate();
    // The delegate may have let go of this web view as it decided. An address that is no web page
    // loads nothing, allowed or not.
    if (!alive.expired() && decision && decision->action.request.opensInWebEngine())
        m_askedLoad = decision;
    return decision;
}

// Clearing m_loadingAgain gives the next load a second try of its own.
void WebView::loadDidEnd()
{
    m_navigationUnderway = false;
    m_askedLoad.reset();
    m_loadingAgain = false;
}

void WebView::pageDidChange()
{
    // Held for the call: the callback may replace itself.
    if (auto notify = onPageChange)
        notify(*this);
}

std::optional<std::string> WebView::registeredUserAgent()
{
    auto registered = core::UserDefaults::current().stringForKey(userAgentDefaultsKey);
    // An empty text counts as none, so that value_or() in the callers takes its fallback.
    if (registered && !registered->empty())
        return registered;
    return std::nullopt;
}

std::string WebView::defaultUserAgent()
{
    return registeredUserAgent().value_or(RecordingWebEngine::builtInUserAgent);
}

void WebView::prepareEngine()
{
    const auto& environment = core::Environment::current();
    if (!environment.webEngines || !environment.runLoop)
        return;
    // The idle task holds the factory weakly, so waiting for an idle turn does not keep it alive;
    // if it has gone by then, nothing happens.
    environment.runLoop->whenIdle([factory = std::weak_ptr<WebEngineFactory>(environment.webEngines)] {
        if (auto engines = factory.lock())
            engines->prepare();
    });
}

void WebView::removeAllWebsiteData()
{
    if (const auto& factory = core::Environment::current().webEngines)
        factory->removeAllWebsiteData();
}

void WebView::setCustomUserAgent(std::string agent)
{
    m_customUserAgent = std::move(agent);
    // Passes userAgent() and not the new text, since an empty custom agent means going back to the
    // default one.
    m_engine->setUserAgent(userAgent());
}

std::string WebView::userAgent() const
{
    return m_customUserAgent.empty() ? m_defaultUserAgent : m_customUserAgent;
}

std::shared_ptr<const NavigationDecision> WebView::load(const URLRequest& request, const NavigationSource& source)
{
    // A phone number is no page: the system offers the call.
    if (core::Application::schemeOf(request.url) == "tel")
        return offerCall(request, source);
    if (!request.hasLoadableURL())
        return nullptr;
    // Kept for reload(), for when an ended engine has no address to give. Calls and addresses that
    // cannot be loaded have returned above, so they never replace the page to reload.
    m_lastRequest = request;
    m_lastSource = source;
    return asked([&] { return loadingEngine().load(request, source); });
}

std::shared_ptr<const NavigationDecision> WebView::offerCall(const URLRequest& request, const NavigationSource& source)
{
    // Decided as any load is, so that a call asked for on a page's behalf is that page's to make.
    auto decision = std::make_shared<NavigationDecision>(NavigationDecision { { request, NavigationType::other, true, source }, std::nullopt });
    // The handler shares ownership of the decision, so the delegate may answer after this method
    // has returned it.
    decidePolicyForNavigationAction(decision->action, [decision](NavigationActionPolicy policy) {
        // The first answer stands; a second one could otherwise open the call again or change a
        // decision already acted on.
        if (decision->policy)
            return;
        decision->policy = policy;
        if (policy == NavigationActionPolicy::allow)
            core::Application::current().openURL(decision->action.request.url);
    });
    return decision;
}

std::shared_ptr<const NavigationDecision> WebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    // An empty base address is allowed and skips the check; any other must be one that can be
    // loaded.
    if (!baseURL.empty() && !URLRequest { baseURL, {} }.hasLoadableURL())
        return nullptr;
    return asked([&] { return loadingEngine().loadHTMLString(html, baseURL); });
}

std::shared_ptr<const NavigationDecision> WebView::goBack()
{
    // Asks the engine at hand even if it has ended: makeEngine() hands no history to a new one.
    return asked([this] { return m_engine->goBack(); });
}

std::shared_ptr<const NavigationDecision> WebView::goForward()
{
    return asked([this] { return m_engine->goForward(); });
}

std::shared_ptr<const NavigationDecision> WebView::reload()
{
    if (!m_engine->hasEnded())
        return asked([this] { return m_engine->reload(); });
    // The page went with its process: a new one loads the address it showed or was on its way to.
    const std::string shown = m_engine->url();
    // Copies are passed because load() assigns to these same members, and a load begun by a
    // delegate meanwhile would change the arguments under it.
    if (shown.empty())
        return m_lastRequest.url.empty() ? nullptr : load(URLRequest(m_lastRequest), NavigationSource(m_lastSource));
    // `shown` is a copy, so it survives the old engine, which loadingEngine() destroys. This goes
    // around load(), so m_lastRequest stays as it was and the source is the app's own.
    return asked([&] { return loadingEngine().load({ shown, {} }, {}); });
}

void WebView::loadAgainOnNewEngine()
{
    // The app loaded a page of its own meanwhile.
    if (!m_engine->hasEnded())
        return;
    const auto alive = weak_from_this();
    loadAgainAfterProcessEnded();
    // A delegate that loads once it has what the page needs leaves it gone meanwhile.
    if (alive.expired() || !m_engine->hasEnded())
        return;
    // webContentProcessDidTerminate() held back endedPageDidChange() while a second try was due.
    // Since nothing was loaded, the page now counts as gone.
    endedPageDidChange();
    if (!alive.expired())
        pageDidChange();
}

void WebView::loadAgainAfterProcessEnded()
{
    if (auto delegate = m_navigationDelegate.lock())
        delegate->loadAgainAfterProcessEnded(*this);
    else
        reload();
}

void WebView::stopLoading()
{
    m_engine->stopLoading();
    // Cleared here as well, so that isNavigationUnderway() is false on return even if the engine
    // tells of the end later.
    m_navigationUnderway = false;
    m_askedLoad.reset();
}

void WebView::evaluateJavaScript(const std::string& script, JavaScriptCompletion completion)
{
    m_engine->evaluateJavaScript(script, std::move(completion));
}

// ---- Input and drawing ----

void WebView::setFrame(ui::Rect frame)
{
    View::setFrame(frame);
    m_engine->setViewSize(frame.size);
}

bool WebView::handleTap(const ui::Touch& touch)
{
    // The touch is in window coordinates and the engine wants them from the page's corner: with
    // the view at (10, 100), a touch at (50, 130) becomes (40, 30).
    const auto frame = frameInWindow();
    return m_engine->tap({ touch.locationInWindow.x - frame.x(), touch.locationInWindow.y - frame.y() });
}

bool WebView::beginsDrag(ui::ScrollAxis)
{
    // Translations count from the start of a drag, so what the last drag scrolled must be
    // forgotten.
    m_dragScrolled = {};
    return m_scrollEnabled;
}

// `translation` is the whole way since the drag began, while the engine takes steps. Translations
// of y = -10 and then -25 give steps of -10 and -15, so the page scrolls by 10 and then 15.
// Without m_dragScrolled the second call would scroll 25 more.
void WebView::dragMoved(ui::Point translation)
{
    // The page moves with the finger: a finger going up shows what lies further down.
    const ui::Point step { translation.x - m_dragScrolled.x, translation.y - m_dragScrolled.y };
    if (step.x == 0 && step.y == 0)
        return;
    m_dragScrolled = translation;
    m_engine->scroll({ bounds().midX(), bounds().midY() }, { -step.x, -step.y });
}

void WebView::dragEnded(ui::Point translation, ui::Point)
{
    // Scrolls what is left since the last move, or nothing if the finger ended where that move
    // left it. The velocity is ignored, so the page does not glide on.
    dragMoved(translation);
}

bool WebView::handleWheel(ui::Point delta)
{
    // Unlike a drag's step, the wheel's delta is passed on with its sign unchanged. With scrolling
    // off the engine is not asked at all.
    return m_scrollEnabled && m_engine->scroll({ bounds().midX(), bounds().midY() }, delta);
}

void WebView::tapElementShowingText(const std::string& text, std::function<void(bool tapped)> completion)
{
    m_engine->tapElementShowingText(text, std::move(completion));
}

std::string WebView::describe() const
{
    // Adds, for example, ` url=about:blank title="Home" loading`; an empty title leaves its part
    // out.
    std::string line = View::describe() + " url=" + url();
    if (const auto shown = title(); !shown.empty())
        line += " title=\"" + shown + "\"";
    if (isLoading())
        line += " loading";
    return line;
}

std::string WebView::visibleText() const
{
    const auto shown = title();
    const std::string heading = shown.empty() ? url() : shown;
    // Title "Home" with page text "Hello" gives the two on separate lines; without page text the
    // heading stands alone, with no line break after it.
    const auto page = m_engine->pageText();
    return page.empty() ? heading : heading + "\n" + page;
}

void WebView::drawContent(graphics::Canvas& canvas) const
{
    // A page asked for and not drawn yet (the engine still starts, or the page is on its way) shows
    // that it is coming; a page whose process ended is not coming.
    if (!m_engine->draw(canvas, bounds()) && isAwaitingPicture()) {
        // Half the wheel's size is taken off the middle to centre it: in bounds 320 wide starting
        // at 0, its left edge is at 160 - 14 = 146.
        const auto middle = bounds();
        ui::ActivityIndicator::drawWheel(canvas, { middle.midX() - waitingWheelSize / 2, middle.midY() - waitingWheelSize / 2,
                                                     waitingWheelSize, waitingWheelSize },
            graphics::Color::fromRGB(0x8e8e93));
    }
}

void WebView::didMoveToWindow()
{
    // Leaving a window comes here too: window() is then null and the engine is told that it is off
    // screen.
    m_engine->setOnScreen(window() != nullptr);
}

// ---- What the engine asks and tells ----

void WebView::decidePolicyForNavigationAction(const NavigationAction& action, NavigationDecisionHandler decisionHandler)
{
    // The delegate may answer long after this call, so the action is copied, and `this` is used
    // only once the weak pointer shows that the view still exists.
    NavigationDecisionHandler handler = [alive = weak_from_this(), this, action, decide = std::move(decisionHandler)](
                                            NavigationActionPolicy policy) {
        // The delegate may drop this handler while it runs; what it answers must outlive the call.
        const auto engineHandler = decide;
        engineHandler(policy);
        // Checked after the engine has its answer, since that call can end the view. Only then is
        // an allowed navigation without a target frame offered as a new web view.
        if (!alive.expired() && policy == NavigationActionPolicy::allow && !action.hasTargetFrame)
            openNewWindow(action);
    };
    if (auto delegate = m_navigationDelegate.lock())
        delegate->decidePolicyForNavigationAction(*this, action, std::move(handler));
    else
        handler(NavigationActionPolicy::allow);
}

void WebView::decidePolicyForNavigationResponse(const NavigationResponse& response, NavigationResponseDecisionHandler decisionHandler)
{
    if (auto delegate = m_navigationDelegate.lock())
        delegate->decidePolicyForNavigationResponse(*this, response, std::move(decisionHandler));
    else
        decisionHandler(NavigationResponsePolicy::allow);
}

void WebView::openNewWindow(const NavigationAction& action)
{
    auto delegate = m_uiDelegate.lock();
    if (!delegate)
        return;
    // The delegate may decline by returning null; the allowed navigation then opens nowhere.
    if (auto created = delegate->createWebView(*this, m_configuration, action))
        created->load(action.request);
}

void WebView::tellNavigationDelegate(const std::function<void(NavigationDelegate&)>& tell)
{
    // The locked pointer keeps the delegate alive for the whole call, even if its owner lets go of
    // it meanwhile.
    if (auto delegate = m_navigationDelegate.lock())
        tell(*delegate);
}

void WebView::didStartProvisionalNavigation()
{
    m_navigationUnderway = true;
    // From here m_navigationUnderway stands for the load. The state is changed before the delegate
    // hears of it, so a load that the delegate begins in the callback is not wiped out afterwards.
    m_askedLoad.reset();
    tellNavigationDelegate([this](NavigationDelegate& delegate) { delegate.didStartProvisionalNavigation(*this); });
}

void WebView::didFinishNavigation()
{
    // Ends the old load's state first: a delegate that loads the next page from
    // didFinishNavigation() would otherwise have its new m_askedLoad cleared.
    loadDidEnd();
    tellNavigationDelegate([this](NavigationDelegate& delegate) { delegate.didFinishNavigation(*this); });
}

// WebError::cancelled() has code -999 with endsLoad false and leaves the state to the newer
// navigation; stopped() has -999 with endsLoad true, and interruptedByPolicy() has 102, so both
// clear it.
void WebView::didFailNavigation(const WebError& error)
{
    // A navigation replaced by a newer one ends as that one goes on; one the page stopped, with none
    // after it, has ended.
    if (error.code != WebError::cancelledCode || error.endsLoad)
        loadDidEnd();
    tellNavigationDelegate([this, &error](NavigationDelegate& delegate) { delegate.didFailNavigation(*this, error); });
}

void WebView::didFailProvisionalNavigation(const WebError& error)
{
    if (error.code != WebError::cancelledCode || error.endsLoad)
        loadDidEnd();
    tellNavigationDelegate([this, &error](NavigationDelegate& delegate) { delegate.didFailProvisionalNavigation(*this, error); });
}

void WebView::didReceiveScriptMessage(const ScriptMessage& message)
{
    // Held for the call: the handler may let go of this web view and its configuration.
    auto controller = m_configuration.userContentController();
    controller->deliverScriptMessage(message);
}

bool WebView::isNavigationUnderway() const
{
    // m_askedLoad covers the gap between asking for a load and its start, including the time the
    // delegate takes to decide. A cancelled decision stops counting by itself, with no event
    // needed to clear it.
    return m_navigationUnderway || (m_askedLoad && !m_askedLoad->isCancelled());
}

// A first end during a load sets m_loadingAgain and posts a second try. If the new engine also
// ends before that load does, std::exchange returns true and the page is given up. An end with no
// load under way goes straight to telling everyone.
void WebView::webContentProcessDidTerminate()
{
    // Must be read before the two members it depends on are cleared below.
    const bool wasLoading = isNavigationUnderway();
    m_navigationUnderway = false;
    m_askedLoad.reset();
    const auto alive = weak_from_this();
    // Nothing of the page had come: it is tried again, on a new engine, once. On the next turn: the
    // engine that ended is still telling of it, and goes once a new one takes its place.
    if (wasLoading && !std::exchange(m_loadingAgain, true)) {
        // Only the weak pointer is captured, so the posted task neither keeps the view alive nor
        // runs on one that has gone.
        core::MainQueue::post([alive] {
            if (auto view = alive.lock())
                std::static_pointer_cast<WebView>(view)->loadAgainOnNewEngine();
        });
        // Only onPageChange hears of the end at this point; endedPageDidChange() and the delegate
        // are left out because the page may still come.
        pageDidChange();
        return;
    }
    // The second try is used up, so the flag is cleared to give a later load its own.
    m_loadingAgain = false;
    // The subclass hears first, then onPageChange, then the navigation delegate. Each of them may
    // destroy the view, hence the check between the steps.
    endedPageDidChange();
    if (alive.expired())
        return;
    pageDidChange();
    if (alive.expired())
        return;
    tellNavigationDelegate([this](NavigationDelegate& delegate) { delegate.webContentProcessDidTerminate(*this); });
}

void WebView::withUIDelegate(const std::function<void(UIDelegate&)>& show)
{
    // With nobody to ask, the base operations answer as an engine does on its own.
    UIDelegate engineDefaults;
    auto delegate = m_uiDelegate.lock();
    // Both operands are lvalues of the same type, so the conditional yields a reference and the
    // delegate's own overrides run; a copy would slice it to the base.
    show(delegate ? *delegate : engineDefaults);
}

void WebView::runJavaScriptAlertPanel(const std::string& message, std::function<void()> completion)
{
    // Capturing by reference and moving the completion out is sound because withUIDelegate() calls
    // the lambda exactly once, before it returns.
    withUIDelegate([&](UIDelegate& delegate) { delegate.runJavaScriptAlertPanel(*this, message, std::move(completion)); });
}

void WebView::runJavaScriptConfirmPanel(const std::string& message, std::function<void(bool)> completion)
{
    withUIDelegate([&](UIDelegate& delegate) { delegate.runJavaScriptConfirmPanel(*this, message, std::move(completion)); });
}

void WebView::runJavaScriptTextInputPanel(const std::string& prompt, const std::string& defaultText,
    std::function<void(std::optional<std::string>)> completion)
{
    withUIDelegate([&](UIDelegate& delegate) {
        delegate.runJavaScriptTextInputPanel(*this, prompt, defaultText, std::move(completion));
    });
}

// ---- Test hooks ----

bool WebView::deliverScriptMessage(const std::string& name, const nlohmann::json& body, std::optional<std::string> pageURL)
{
    // Held for the call: the handler may let go of this web view's configuration.
    auto controller = m_configuration.userContentController();
    // The origin below comes from this same address, so a test that names another page gets that
    // page's origin with it.
    const std::string page = pageURL ? std::move(*pageURL) : url();
    return controller->deliverScriptMessage({ name, body, page, net::Url::origin(page) });
}

bool WebView::deliverScriptMessageFromFrame(const std::string& frameOrigin, const std::string& name, const nlohmann::json& body)
{
    auto controller = m_configuration.userContentController();
    // The address is the main page's but the origin is the frame's, so a handler can tell a
    // message from an embedded frame by comparing the two.
    return controller->deliverScriptMessage({ name, body, url(), frameOrigin });
}

// The reply can come back unanswered: the callbacks share ownership of it, so a delegate may fill
// it in later while the test holds on to it.
std::shared_ptr<JavaScriptPanelReply> WebView::openPanel(
    const std::function<void(UIDelegate&, const std::shared_ptr<JavaScriptPanelReply>&)>& show)
{
    auto reply = std::make_shared<JavaScriptPanelReply>();
    withUIDelegate([&](UIDelegate& delegate) { show(delegate, reply); });
    return reply;
}

std::shared_ptr<const JavaScriptPanelReply> WebView::runJavaScriptAlert(const std::string& message)
{
    return openPanel([&](UIDelegate& delegate, const std::shared_ptr<JavaScriptPanelReply>& reply) {
        delegate.runJavaScriptAlertPanel(*this, message, [reply] { reply->answered = true; });
    });
}

std::shared_ptr<const JavaScriptPanelReply> WebView::runJavaScriptConfirm(const std::string& message)
{
    return openPanel([&](UIDelegate& delegate, const std::shared_ptr<JavaScriptPanelReply>& reply) {
        delegate.runJavaScriptConfirmPanel(*this, message, [reply](bool confirmed) {
            // The first answer stands: after true, a later false leaves `confirmed` true. The
            // alert needs no such check, as answering it twice sets the same value.
            if (reply->answered)
                return;
            reply->answered = true;
            reply->confirmed = confirmed;
        });
    });
}

std::shared_ptr<const JavaScriptPanelReply> WebView::runJavaScriptPrompt(const std::string& prompt, const std::string& defaultText)
{
    return openPanel([&](UIDelegate& delegate, const std::shared_ptr<JavaScriptPanelReply>& reply) {
        delegate.runJavaScriptTextInputPanel(*this, prompt, defaultText, [reply](std::optional<std::string> text) {
            if (reply->answered)
                return;
            // Set even when the text is nullopt, so a panel closed without a text still counts as
            // answered.
            reply->answered = true;
            reply->text = std::move(text);
        });
    });
}

std::shared_ptr<const NavigationDecision> WebView::simulateLinkNavigation(const std::string& url, LinkTarget target,
    std::optional<std::string> frameOrigin)
{
    // makeEngine() replaces the recording engine after its process ended, so each hook reads
    // m_recordingEngine afresh; a pointer kept from recordingEngine() would dangle after such a
    // load.
    return m_recordingEngine ? m_recordingEngine->simulateLinkNavigation(url, target, std::move(frameOrigin)) : nullptr;
}

bool WebView::finishLoad(std::optional<std::string> title, PageContent content)
{
    return m_recordingEngine && m_recordingEngine->finishLoad(std::move(title), content);
}

bool WebView::failLoad(const WebError& error)
{
    return m_recordingEngine && m_recordingEngine->failLoad(error);
}

bool WebView::failProvisionalLoad(const WebError& error)
{
    return m_recordingEngine && m_recordingEngine->failProvisionalLoad(error);
}

bool WebView::receiveResponse(int statusCode)
{
    return m_recordingEngine && m_recordingEngine->receiveResponse(statusCode);
}

// If a load was under way, the second try is only posted to the main queue, so a test sees it once
// that queue has run and not on return.
void WebView::terminateWebContentProcess()
{
    if (m_recordingEngine)
        m_recordingEngine->terminateWebContentProcess();
}

void WebView::setPageTitle(const std::string& title)
{
    if (m_recordingEngine)
        m_recordingEngine->setPageTitle(title);
}

void WebView::paintContent()
{
    if (m_recordingEngine)
        m_recordingEngine->paintContent();
}

void WebView::setScriptResult(const std::string& script, nlohmann::json result)
{
    if (m_recordingEngine)
        m_recordingEngine->setScriptResult(script, std::move(result));
}

void WebView::setScriptFailure(const std::string& script, WebError error)
{
    if (m_recordingEngine)
        m_recordingEngine->setScriptFailure(script, std::move(error));
}

// The list belongs to the current recording engine, so the reference must not be kept across a
// load that replaces an ended one.
const std::vector<std::string>& WebView::evaluatedScripts() const
{
    return m_recordingEngine ? m_recordingEngine->evaluatedScripts() : noScripts;
}

// Only what reached the engine can appear here: load() turns away "tel:" addresses and those that
// cannot be loaded before that.
const std::vector<URLRequest>& WebView::loadedRequests() const
{
    return m_recordingEngine ? m_recordingEngine->loadedRequests() : noRequests;
}

} // namespace platform::web
