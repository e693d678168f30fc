#pragma once

#include "platform/ui/View.h"
#include "platform/web/JavaScriptPanelReply.h"
#include "platform/web/NavigationAction.h"
#include "platform/web/NavigationDelegate.h"
#include "platform/web/RecordingWebEngine.h"
#include "platform/web/UIDelegate.h"
#include "platform/web/URLRequest.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebError.h"
#include "platform/web/WebViewConfiguration.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {

// How a scroll view moves its content clear of the safe area.
enum class ContentInsetAdjustment {
    automatic,
    scrollableAxes,
    never,
    always,
};

// A view that shows web pages. An engine does the work: the one the environment's factory makes
// (a real web engine in the app host), else the recording engine, whose pages tests play through the
// hooks below. The web view keeps what its users set (delegates, agent, flags) and puts the engine's
// questions to its delegates.
//
// Every navigation is put to the navigation delegate (no delegate: allowed); an allowed navigation
// without a target frame is offered to the UI delegate as a new web view. When the process that runs
// the page ends, the page shows nothing, and the next load (or reload) starts on a new engine, in a
// new process where the old one is gone. A page whose load had not finished by then loads again on
// the next turn, on a new engine, as the navigation delegate says (loadAgainAfterProcessEnded), once:
// a page that had come, or that ended again before it came, is gone until the next load, and the
// navigation delegate hears it (webContentProcessDidTerminate). Nothing is called back once the web
// view is gone, and delegates are held weakly. Main thread only.
class WebView : public ui::View, private WebEngineClient {
public:
    using JavaScriptCompletion = web::JavaScriptCompletion;

    explicit WebView(ui::Rect frame = {}, WebViewConfiguration configuration = {});
    ~WebView() override;

    const WebViewConfiguration& configuration() const { return m_configuration; }

    // The defaults' "UserAgent" (the registration domain included), when it names one. A web view
    // without a custom agent takes it when it is made, else its engine's own.
    static std::optional<std::string> registeredUserAgent();
    // The agent of a web view made now without a custom one, on the recording engine.
    static std::string defaultUserAgent();

    // Starts the environment's web engine ahead of the first page, once the main loop has nothing
    // else to do, and on later such turns where the engine's start takes several.
    static void prepareEngine();
    // Forgets what the environment's pages left behind (caches, cookies, storage), as a log-out must.
    static void removeAllWebsiteData();

    // Loading. load() and the history moves return the decision on the navigation they asked for,
    // or null when there was nothing to ask (no loadable address, nothing to go back to). A load is
    // put to the navigation delegate as coming from `source`: the app's own (empty), or the page and
    // frame it is made on behalf of (a new window the page asked for, say), so that it is judged as
    // that page's. A "tel:" address loads nothing: once allowed, it is handed to the system, which
    // offers the call.
    std::shared_ptr<const NavigationDecision> load(const URLRequest& request, const NavigationSource& source = {});
    // Shows `html` as the page at `baseURL` ("" for a blank page's address).
    std::shared_ptr<const NavigationDecision> loadHTMLString(const std::string& html, const std::string& baseURL = {});
    std::shared_ptr<const NavigationDecision> goBack();
    std::shared_ptr<const NavigationDecision> goForward();
    // After the page's process ended, loads the address it showed, or was loading, anew.
    std::shared_ptr<const NavigationDecision> reload();
    // Loads the page that went with its process again, as the navigation delegate says (by default,
    // reload()).
    void loadAgainAfterProcessEnded();
    void stopLoading();
    bool canGoBack() const { return m_engine->canGoBack(); }
    bool canGoForward() const { return m_engine->canGoForward(); }
    // In the order visited: the back list ends next to the current page, the forward list starts there.
    std::vector<BackForwardItem> backList() const { return m_engine->backList(); }
    std::vector<BackForwardItem> forwardList() const { return m_engine->forwardList(); }

    // The page's address ("" before any load), its title once loaded, how far it came (0 to 1).
    // Whether the process that ran the page ended, so that the page is gone until the next load.
    bool hasEndedPage() const { return m_engine->hasEnded(); }
    std::string url() const { return m_engine->url(); }
    std::string title() const { return m_engine->title(); }
    // The page's own text, where the engine can tell it.
    std::string pageText() const { return m_engine->pageText(); }
    double estimatedProgress() const { return m_engine->estimatedProgress(); }
    bool isLoading() const { return m_engine->isLoading(); }
    // Whether a load asked of this view, or seen to start, has not been heard to end yet: an engine
    // may say that it no longer loads a moment before it tells of the end.
    bool isNavigationUnderway() const;
    bool isPicturePending() const { return m_engine->isPicturePending(); }
    // Whether the page shown has painted anything a person can see beyond a plain background: not
    // while a new page that took the old one's place has painted nothing yet, nor once it went with
    // its process. Told only while the web view is in a window.
    bool hasPaintedContent() const { return m_engine->hasPaintedContent(); }
    // Whether the page is on its way to the screen: asked for, its process alive, and nothing of it
    // to draw yet, so that the web view shows that it is coming. A page can have loaded and still be
    // on its way: its engine draws it later.
    bool isAwaitingPicture() const { return !url().empty() && !m_engine->hasEnded() && !m_engine->canDraw(); }

    // Runs whenever what the page shows or says of itself may have changed: its address, title,
    // progress, history or text, its picture, whether it painted anything, whether it went.
    std::function<void(WebView&)> onPageChange;

    // The custom agent replaces the default one; the empty text means none.
    const std::string& customUserAgent() const { return m_customUserAgent; }
    void setCustomUserAgent(std::string agent);
    std::string userAgent() const;

    // Runs `script` in the page; the completion comes later on the main thread, unless the web view
    // is gone by then.
    void evaluateJavaScript(const std::string& script, JavaScriptCompletion completion = {});

    std::weak_ptr<NavigationDelegate> navigationDelegate() const { return m_navigationDelegate; }
    void setNavigationDelegate(std::weak_ptr<NavigationDelegate> delegate) { m_navigationDelegate = std::move(delegate); }
    std::weak_ptr<UIDelegate> uiDelegate() const { return m_uiDelegate; }
    void setUIDelegate(std::weak_ptr<UIDelegate> delegate) { m_uiDelegate = std::move(delegate); }

    bool allowsBackForwardNavigationGestures() const { return m_allowsBackForwardNavigationGestures; }
    void setAllowsBackForwardNavigationGestures(bool allows) { m_allowsBackForwardNavigationGestures = allows; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    ContentInsetAdjustment contentInsetAdjustment() const { return m_contentInsetAdjustment; }
    void setContentInsetAdjustment(ContentInsetAdjustment adjustment) { m_contentInsetAdjustment = adjustment; }
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }

    // A person's input over the page: a tap goes to the page at that point, a drag scrolls it (when
    // scrolling is on), keys go to what the page has focused. Each answers whether the page took it.
    bool handleTap(const ui::Touch& touch) override;
    bool beginsDrag(ui::ScrollAxis axis) override;
    void dragMoved(ui::Point translation) override;
    void dragEnded(ui::Point translation, ui::Point velocity) override;
    bool handleWheel(ui::Point delta) override;
    // With back and forward gestures allowed, the swipe from the left edge goes back in the page's
    // history while there is one.
    bool canGoBackBySwipe() const override { return m_allowsBackForwardNavigationGestures && canGoBack(); }
    void goBackBySwipe() override { goBack(); }
    bool typeText(const std::string& text) { return m_engine->typeText(text); }
    bool deleteBackward() { return m_engine->deleteBackward(); }
    bool pressReturn() { return m_engine->pressReturn(); }
    // Taps the page's element that shows exactly `text`, as a tour does; the completion says whether
    // the page had one. Not called once the web view is gone.
    void tapElementShowingText(const std::string& text, std::function<void(bool tapped)> completion);

    void setFrame(ui::Rect frame) override;

    // Outlines and UI tests find the page by its title, or its address while it has none, and read
    // the page's own text where the engine can tell it.
    std::string className() const override { return "WebView"; }
    std::string describe() const override;
    std::string visibleText() const override;
    void drawContent(graphics::Canvas& canvas) const override;

    // ---- Test hooks: the page's side ----

    // The page posts a message from its main frame, as the page now shown unless `pageURL` names
    // another; false (and nothing happens) when no live handler has the name.
    bool deliverScriptMessage(const std::string& name, const nlohmann::json& body,
        std::optional<std::string> pageURL = std::nullopt);
    // A frame of origin `frameOrigin` inside the page now shown (an advert's, another site's) posts a
    // message; false when no live handler has the name.
    bool deliverScriptMessageFromFrame(const std::string& frameOrigin, const std::string& name, const nlohmann::json& body);

    // The page opens a panel; the reply fills in when the UI delegate answers.
    std::shared_ptr<const JavaScriptPanelReply> runJavaScriptAlert(const std::string& message);
    std::shared_ptr<const JavaScriptPanelReply> runJavaScriptConfirm(const std::string& message);
    std::shared_ptr<const JavaScriptPanelReply> runJavaScriptPrompt(const std::string& prompt,
        const std::string& defaultText = {});

    // The recording engine's page, which tests play; null behind a real engine.
    RecordingWebEngine* recordingEngine() const { return m_recordingEngine; }
    // Shorthands for the recording engine's hooks; behind a real engine they do nothing and answer
    // false, null or nothing.
    std::shared_ptr<const NavigationDecision> simulateLinkNavigation(const std::string& url,
        LinkTarget target = LinkTarget::thisFrame, std::optional<std::string> frameOrigin = std::nullopt);
    bool finishLoad(std::optional<std::string> title = std::nullopt, PageContent content = PageContent::painted);
    bool failLoad(const WebError& error);
    bool failProvisionalLoad(const WebError& error);
    // The current load's response comes, with an HTTP status, and is put to the navigation delegate;
    // a cancelled one fails the load. False when nothing is loading.
    bool receiveResponse(int statusCode);
    // The process that runs the page ends, as a crash ends it.
    void terminateWebContentProcess();
    void setPageTitle(const std::string& title);
    // The page, which came with nothing painted, paints something a person can see.
    void paintContent();
    void setScriptResult(const std::string& script, nlohmann::json result);
    void setScriptFailure(const std::string& script, WebError error);
    const std::vector<std::string>& evaluatedScripts() const;
    const std::vector<URLRequest>& loadedRequests() const;

protected:
    void didMoveToWindow() override;
    // The page went with its process and nothing loads in its place yet, or a load now replaces the
    // page that went (see hasEndedPage): a web view that shows something in place of a page that
    // went shows or takes it away here.
    virtual void endedPageDidChange() { }

private:
    // What the engine asks and tells, put to the delegates.
    void decidePolicyForNavigationAction(const NavigationAction& action, NavigationDecisionHandler decisionHandler) override;
    void decidePolicyForNavigationResponse(const NavigationResponse& response, NavigationResponseDecisionHandler decisionHandler) override;
    void didStartProvisionalNavigation() override;
    void didFinishNavigation() override;
    void didFailNavigation(const WebError& error) override;
    void didFailProvisionalNavigation(const WebError& error) override;
    void didReceiveScriptMessage(const ScriptMessage& message) override;
    void webContentProcessDidTerminate() override;
    void pageStateDidChange() override { pageDidChange(); }
    void pageDidDraw() override { pageDidChange(); }
    void runJavaScriptAlertPanel(const std::string& message, std::function<void()> completion) override;
    void runJavaScriptConfirmPanel(const std::string& message, std::function<void(bool)> completion) override;
    void runJavaScriptTextInputPanel(const std::string& prompt, const std::string& defaultText,
        std::function<void(std::optional<std::string>)> completion) override;

    // The environment's engine, else the recording one, set up with what this web view keeps.
    void makeEngine();
    // The engine to load with: a new one in place of one whose process ended.
    WebEngine& loadingEngine();
    // Notes a load the app asked for (or a move through the history): under way until it ends,
    // unless the navigation delegate cancels it first.
    std::shared_ptr<const NavigationDecision> asked(const std::function<std::shared_ptr<const NavigationDecision>()>& navigate);
    // The navigation under way ended: it came, or failed and will not come.
    void loadDidEnd();
    // The page's second try after its process ended, unless a load took its place first.
    void loadAgainOnNewEngine();
    void pageDidChange();
    void openNewWindow(const NavigationAction& action);
    // Puts a call to the navigation delegate, and hands it to the system once allowed.
    std::shared_ptr<const NavigationDecision> offerCall(const URLRequest& request, const NavigationSource& source);
    void tellNavigationDelegate(const std::function<void(NavigationDelegate&)>& tell);
    // Runs `show` with the UI delegate, or with one that answers as an engine does alone.
    void withUIDelegate(const std::function<void(UIDelegate&)>& show);
    std::shared_ptr<JavaScriptPanelReply> openPanel(
        const std::function<void(UIDelegate&, const std::shared_ptr<JavaScriptPanelReply>&)>& show);

    WebViewConfiguration m_configuration;
    std::weak_ptr<NavigationDelegate> m_navigationDelegate;
    std::weak_ptr<UIDelegate> m_uiDelegate;
    std::unique_ptr<WebEngine> m_engine;
    RecordingWebEngine* m_recordingEngine { nullptr };
    // Whether a navigation started and has not ended; the decision on the load the app asked for
    // last, until a navigation starts or ends; and whether what loads is the page's second try after
    // its process ended.
    bool m_navigationUnderway { false };
    std::shared_ptr<const NavigationDecision> m_askedLoad;
    bool m_loadingAgain { false };
    // The request and source of the app's last load, for a page whose engine cannot tell its address.
    URLRequest m_lastRequest;
    NavigationSource m_lastSource;

    std::string m_defaultUserAgent;
    std::string m_customUserAgent;
    bool m_allowsBackForwardNavigationGestures { false };
    bool m_scrollEnabled { true };
    // How far the page has been scrolled along with the finger's drag so far.
    ui::Point m_dragScrolled;
    ContentInsetAdjustment m_contentInsetAdjustment { ContentInsetAdjustment::automatic };
    bool m_opaque { true };
};

} // namespace platform::web
