#pragma once

#include "platform/web/WebEngine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {

// Where a simulated link asks to open.
enum class LinkTarget {
    thisFrame,
    newWindow,
};

// What a page that came shows: something a person can see, or nothing but its background (a page
// cut short where its content begins, say).
enum class PageContent {
    painted,
    nothing,
};

// An engine without pages: it keeps the state a real one would have (the loaded request, the
// back-forward list, title, progress, user agent) and asks its client what a real one asks, while
// tests play the page through the hooks below.
//
// Every navigation is put to the client at once. An allowed navigation starts loading, enters the
// back-forward list and stays loading until a hook ends it; one to an address that is no web page
// (any scheme but http, https and about) loads nothing and leaves the page as it was, as a real
// engine's does. Only the newest navigation requested can
// start: a decision that arrives after a newer request changes nothing. Script results come on the
// next turn of the main queue; everything else is synchronous. Main thread only.
class RecordingWebEngine final : public WebEngine {
public:
    // The agent of this engine's pages when nobody names another.
    static const char* const builtInUserAgent;

    explicit RecordingWebEngine(WebEngineClient& client);
    ~RecordingWebEngine() override;

    bool hasEnded() const override { return m_ended; }

    std::shared_ptr<const NavigationDecision> load(const URLRequest& request, const NavigationSource& source) override;
    // Recorded as a navigation to the base address ("about:blank" without one).
    std::shared_ptr<const NavigationDecision> loadHTMLString(const std::string& html, const std::string& baseURL) override;
    std::shared_ptr<const NavigationDecision> goBack() override;
    std::shared_ptr<const NavigationDecision> goForward() override;
    std::shared_ptr<const NavigationDecision> reload() override;
    // Ends the current load as a replaced one would end.
    void stopLoading() override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    std::vector<BackForwardItem> backList() const override;
    std::vector<BackForwardItem> forwardList() const override;

    std::string url() const override;
    std::string title() const override { return m_title; }
    double estimatedProgress() const override { return m_estimatedProgress; }
    bool isLoading() const override { return m_currentLoad != nullptr; }
    // A page that came paints at once, unless a test said it shows nothing; one that failed half way
    // shows what came of it.
    bool hasPaintedContent() const override { return !m_ended && m_paintedContent; }

    std::string platformUserAgent() const override { return builtInUserAgent; }
    // An agent that is not a valid one is refused, as a standards-keeping engine refuses it: the
    // pages keep the agent they had.
    void setUserAgent(const std::string& agent) override;

    // "navigator.userAgent" answers the user agent; other scripts answer what a test scripted for
    // them, else null.
    void evaluateJavaScript(const std::string& script, JavaScriptCompletion completion) override;

    // The panel is drawn anew at the new size.
    void setViewSize(graphics::Size) override { m_client.pageDidDraw(); }
    // There is no page to draw: a plain panel shows the title and the address, so a person looking at
    // a screenshot can tell which page is open.
    bool draw(graphics::Canvas& canvas, graphics::Rect bounds) const override;
    bool canDraw() const override { return !m_ended; }
    std::string pageText() const override { return {}; }
    // A page that comes on screen is drawn.
    void setOnScreen(bool onScreen) override
    {
        if (onScreen)
            m_client.pageDidDraw();
    }

    // A page without content takes no input.
    bool tap(graphics::Point) override { return false; }
    bool scroll(graphics::Point, graphics::Point) override { return false; }
    bool typeText(const std::string&) override { return false; }
    bool deleteBackward() override { return false; }
    bool pressReturn() override { return false; }
    void tapElementShowingText(const std::string& text, std::function<void(bool tapped)> completion) override;

    // ---- The page's side, played by tests ----

    // The shown page follows a link: its main frame, or its frame of origin `frameOrigin` (the page
    // and that frame are the action's source).
    std::shared_ptr<const NavigationDecision> simulateLinkNavigation(const std::string& url, LinkTarget target,
        std::optional<std::string> frameOrigin = std::nullopt);
    // End the current load; false when nothing is loading. finishLoad without a title keeps the one
    // the page had in the back-forward list.
    bool finishLoad(std::optional<std::string> title, PageContent content = PageContent::painted);
    bool failLoad(const WebError& error);
    bool failProvisionalLoad(const WebError& error);
    // The current load's response comes and is put to the client; a cancelled one fails the load
    // (WebError::interruptedByPolicy()). False when nothing is loading.
    bool receiveResponse(int statusCode);
    // The page's process ends: the load under way ends unreported, the client hears of it, and the
    // engine has ended.
    void terminateWebContentProcess();
    void setPageTitle(const std::string& title);
    // The page shown, which had painted nothing, paints something a person can see.
    void paintContent();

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
    void startLoad(const std::shared_ptr<Navigation>& navigation);
    // Ends the current load; false when the engine went away while its client heard of it.
    bool endLoad(const std::function<void()>& report);
    // Tells the client that the page's state and its panel changed; the client may end the engine.
    void pageDidChange();
    const HistoryItem* currentItem() const;
    std::vector<BackForwardItem> items(int from, int to) const;

    WebEngineClient& m_client;
    // Lets go when the engine does, so that late answers know to do nothing.
    std::shared_ptr<char> m_alive = std::make_shared<char>();

    std::vector<HistoryItem> m_history;
    int m_historyIndex { -1 };
    // Changes whenever the back-forward list does, so a late move through an older list is dropped.
    std::uint64_t m_historyGeneration { 0 };
    std::uint64_t m_newestNavigation { 0 };
    std::unique_ptr<Load> m_currentLoad;
    std::string m_title;
    double m_estimatedProgress { 0 };
    bool m_paintedContent { false };
    std::string m_userAgent;
    bool m_ended { false };

    std::map<std::string, nlohmann::json> m_scriptResults;
    std::map<std::string, WebError> m_scriptFailures;
    std::vector<std::string> m_evaluatedScripts;
    std::vector<URLRequest> m_loadedRequests;
};

} // namespace platform::web
