#pragma once

#include "platform/ui/View.h"
#include "platform/web/JavaScriptPanelReply.h"
#include "platform/web/NavigationAction.h"
#include "platform/web/NavigationDelegate.h"
#include "platform/web/UIDelegate.h"
#include "platform/web/URLRequest.h"
#include "platform/web/WebError.h"
#include "platform/web/WebViewConfiguration.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {

// One entry of the back-forward list.
struct BackForwardItem {
    std::string url;
    std::string title;
};

// How a scroll view moves its content clear of the safe area.
enum class ContentInsetAdjustment {
    automatic,
    scrollableAxes,
    never,
    always,
};

// Where a simulated link asks to open.
enum class LinkTarget {
    thisFrame,
    newWindow,
};

// A web view without a web engine: it keeps the state a real one would have (the loaded request,
// the back-forward list, title, progress, user agent) and asks its delegates what a real one asks,
// while tests and the headless host play the page through the hooks below.
//
// Every navigation is put to the navigation delegate at once (no delegate: allowed). An allowed
// navigation starts loading, enters the back-forward list and stays loading until a hook ends it.
// Only the newest navigation requested can start: a decision that arrives after a newer request
// changes nothing. Script results come on the next turn of the main queue; everything else is
// synchronous. Nothing is called back once the web view is gone, and delegates are held weakly.
// Main thread only.
class WebView : public ui::View {
public:
    using JavaScriptCompletion = std::function<void(const nlohmann::json& result, const std::optional<WebError>& error)>;

    explicit WebView(ui::Rect frame = {}, WebViewConfiguration configuration = {});
    ~WebView() override;

    const WebViewConfiguration& configuration() const { return m_configuration; }

    // The agent of web views that have no custom one: the user defaults' "UserAgent" (the
    // registration domain included), else a fixed agent of this platform. A web view takes it
    // when it is made.
    static std::string defaultUserAgent();

    // Loading. load() and the history moves return the decision on the navigation they asked for,
    // or null when there was nothing to ask (no loadable address, nothing to go back to).
    std::shared_ptr<const NavigationDecision> load(const URLRequest& request);
    std::shared_ptr<const NavigationDecision> goBack();
    std::shared_ptr<const NavigationDecision> goForward();
    std::shared_ptr<const NavigationDecision> reload();
    bool canGoBack() const;
    bool canGoForward() const;
    // In the order visited: the back list ends next to the current page, the forward list starts there.
    std::vector<BackForwardItem> backList() const;
    std::vector<BackForwardItem> forwardList() const;

    // The page's address ("" before any load), its title once loaded, how far it came (0 to 1).
    std::string url() const;
    const std::string& title() const { return m_title; }
    double estimatedProgress() const { return m_estimatedProgress; }
    bool isLoading() const { return m_currentLoad != nullptr; }

    // The custom agent replaces the default one; the empty text means none.
    const std::string& customUserAgent() const { return m_customUserAgent; }
    void setCustomUserAgent(std::string agent) { m_customUserAgent = std::move(agent); }
    std::string userAgent() const;

    // Runs `script` in the page; the completion comes on the next turn of the main queue, unless the
    // web view is gone by then. "navigator.userAgent" answers the user agent; other scripts answer
    // what a test scripted for them, else null.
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

    // Outlines and UI tests find the page by its title, or its address while it has none.
    std::string className() const override { return "WebView"; }
    std::string describe() const override;
    std::string visibleText() const override;

    // There is no page to draw: a plain panel shows the title and the address, so a person looking at
    // a screenshot can tell which page is open.
    void drawContent(graphics::Canvas& canvas) const override;

    // ---- Test hooks: the page's side, played by tests and the headless host ----

    // The page posts a message; false (and nothing happens) when no live handler has the name.
    bool deliverScriptMessage(const std::string& name, const nlohmann::json& body);
    // The page follows a link; a new-window link has no target frame.
    std::shared_ptr<const NavigationDecision> simulateLinkNavigation(const std::string& url,
        LinkTarget target = LinkTarget::thisFrame);
    // End the current load; false when nothing is loading. finishLoad without a title keeps the
    // one the page had in the back-forward list.
    bool finishLoad(std::optional<std::string> title = std::nullopt);
    bool failLoad(const WebError& error);
    bool failProvisionalLoad(const WebError& error);
    // The page changes its title.
    void setPageTitle(const std::string& title);

    // The page opens a panel; the reply fills in when the UI delegate answers.
    std::shared_ptr<const JavaScriptPanelReply> runJavaScriptAlert(const std::string& message);
    std::shared_ptr<const JavaScriptPanelReply> runJavaScriptConfirm(const std::string& message);
    std::shared_ptr<const JavaScriptPanelReply> runJavaScriptPrompt(const std::string& prompt,
        const std::string& defaultText = {});

    // The answer or failure of a script, replacing the built-in one.
    void setScriptResult(const std::string& script, nlohmann::json result);
    void setScriptFailure(const std::string& script, WebError error);

    const std::vector<std::string>& evaluatedScripts() const { return m_evaluatedScripts; }
    // Each request as it went out, the "User-Agent" header included.
    const std::vector<URLRequest>& loadedRequests() const { return m_loadedRequests; }

private:
    struct Navigation;
    struct Load;
    struct HistoryItem {
        URLRequest request;
        std::string title;
    };

    std::shared_ptr<const NavigationDecision> requestNavigation(NavigationAction action, std::optional<int> historyIndex);
    void decide(const std::shared_ptr<Navigation>& navigation, NavigationActionPolicy policy);
    void openNewWindow(const NavigationAction& action);
    void startLoad(const std::shared_ptr<Navigation>& navigation);
    // Ends the current load; false when the web view went away while its delegate heard of it.
    bool endLoad(const std::function<void(NavigationDelegate&)>& report);
    std::shared_ptr<JavaScriptPanelReply> openPanel(const std::function<void(UIDelegate&, const std::shared_ptr<JavaScriptPanelReply>&)>& show);
    const HistoryItem* currentItem() const;
    std::vector<BackForwardItem> items(int from, int to) const;

    WebViewConfiguration m_configuration;
    std::weak_ptr<NavigationDelegate> m_navigationDelegate;
    std::weak_ptr<UIDelegate> m_uiDelegate;

    std::vector<HistoryItem> m_history;
    int m_historyIndex { -1 };
    // Changes whenever the back-forward list does, so a late move through an older list is dropped.
    std::uint64_t m_historyGeneration { 0 };
    std::uint64_t m_newestNavigation { 0 };
    std::unique_ptr<Load> m_currentLoad;
    std::string m_title;
    double m_estimatedProgress { 0 };

    std::string m_defaultUserAgent;
    std::string m_customUserAgent;
    bool m_allowsBackForwardNavigationGestures { false };
    bool m_scrollEnabled { true };
    ContentInsetAdjustment m_contentInsetAdjustment { ContentInsetAdjustment::automatic };
    bool m_opaque { true };

    std::map<std::string, nlohmann::json> m_scriptResults;
    std::map<std::string, WebError> m_scriptFailures;
    std::vector<std::string> m_evaluatedScripts;
    std::vector<URLRequest> m_loadedRequests;
};

} // namespace platform::web
