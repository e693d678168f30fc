#pragma once

#include "platform/web/WebEngine.h"
#include "platform/web/WebViewConfiguration.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _GCancellable GCancellable;
typedef struct _WebKitBackForwardListItem WebKitBackForwardListItem;
typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef struct _WebKitScriptDialog WebKitScriptDialog;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::graphics {
class Image;
}

namespace platform::webkit {

class WebKitSession;

// A web view's engine on WebKitGTK: a WebKit view in an offscreen window the size of the web view's
// frame at the device's scale, with the page zoomed by that scale so that a CSS pixel is a point.
// Every engine's view is related to the session's anchor, so all pages share one web process.
//
// Every navigation is put to the client, and only an allowed one with a target frame and an http,
// https or about address is loaded; any other scheme, and any new window, is left to the client and
// never opened by WebKit. A navigation the page asks for names the page on screen it leaves from
// (see shownPageURL) and the origin of the frame that asked, as far as the page can tell it when it
// asks (see findAskingFrame). A
// server's redirect names whoever asked for the navigation it redirects, as they were when they
// asked, never as the page stands when the redirect comes: WebKit names no navigation that a load
// belongs to, so the main frame's load is taken for asked by whoever asked for the loads allowed
// since its last one started, and by nobody when they do not agree (see noteAllowedLoad).
// Pages post messages under exactly the names the configuration's content controller registers, each
// message with the page on screen and the origin of the frame that posted it; a body that JSON cannot carry is dropped with
// a log line. No document of any frame sets "document.domain" (every page is sandboxed as far as
// that goes, and a frame inherits its page's sandbox), so no frame of another origin ever reaches
// another's script, and the messages it could post there; a message from a frame whose domain differs
// from its origin's host is dropped all the same. A page that stops its own navigation, with no newer
// one after it, has ended its load. Pages read no files. JavaScript panels wait for the
// client's answer, given at any time, and are closed on a later turn; a panel whose answer can no
// longer come is dismissed.
//
// While the web view is in a window, the page's picture and text are taken again after each load and
// after it paints, at most thirty times a second; the text is published with a picture taken after
// it was read. Off screen the engine keeps no picture and takes none.
//
// A response is put to the client before its page shows; an allowed one shows when WebKit can show
// it, and nothing downloads. Once the page has come, its web process is watched (see
// WebProcessWatchdog); when that process ends, the engine ends with it: what was under way ends
// unreported, the client hears of it, and nothing more is loaded or asked. Nothing is called back
// once the engine is destroyed. Main thread only.
class WebKitWebEngine final : public web::WebEngine {
public:
    // How often at most the page's picture is taken again while it paints.
    static constexpr double refreshSeconds = 1.0 / 30;

    WebKitWebEngine(web::WebEngineClient& client, const web::WebViewConfiguration& configuration, double scale,
        std::shared_ptr<WebKitSession> session);
    ~WebKitWebEngine() override;
    WebKitWebEngine(const WebKitWebEngine&) = delete;
    WebKitWebEngine& operator=(const WebKitWebEngine&) = delete;

    bool hasEnded() const override { return m_ended; }

    std::shared_ptr<const web::NavigationDecision> load(const web::URLRequest& request, const web::NavigationSource& source) override;
    std::shared_ptr<const web::NavigationDecision> loadHTMLString(const std::string& html, const std::string& baseURL) override;
    std::shared_ptr<const web::NavigationDecision> goBack() override;
    std::shared_ptr<const web::NavigationDecision> goForward() override;
    std::shared_ptr<const web::NavigationDecision> reload() override;
    void stopLoading() override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    std::vector<web::BackForwardItem> backList() const override;
    std::vector<web::BackForwardItem> forwardList() const override;

    std::string url() const override;
    std::string title() const override;
    double estimatedProgress() const override;
    bool isLoading() const override;
    // Only a page in a window is drawn, so only its picture can be awaited.
    bool isPicturePending() const override { return m_onScreen && m_pictureOfLoadPending; }
    // Told by the page's pictures: one that is not a plain fill shows something.
    bool hasPaintedContent() const override { return !m_ended && m_paintedContent; }

    std::string platformUserAgent() const override { return m_platformUserAgent; }
    void setUserAgent(const std::string& agent) override;

    void evaluateJavaScript(const std::string& script, web::JavaScriptCompletion completion) override;

    void setViewSize(graphics::Size points) override;
    bool draw(graphics::Canvas& canvas, graphics::Rect bounds) const override;
    bool canDraw() const override { return m_snapshot != nullptr; }
    std::string pageText() const override { return m_pageText; }
    void setOnScreen(bool onScreen) override;
    std::shared_ptr<const graphics::Image> picture() const override { return m_snapshot; }
    void pictureWasShown() override { m_snapshot.reset(); }

    bool tap(graphics::Point point) override;
    bool scroll(graphics::Point point, graphics::Point delta) override;
    bool typeText(const std::string& text) override;
    bool deleteBackward() override;
    bool pressReturn() override;
    void tapElementShowingText(const std::string& text, std::function<void(bool tapped)> completion) override;

    // Names the app in the agent of `settings` as a phone's browser does; the agent that results.
    static std::string presentApplication(WebKitSettings* settings);



private:
    class NamesObserver;
    struct PictureCall;
    struct DialogAnswer;

    static int onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, int type, void* engine);
    static void onLoadChanged(WebKitWebView*, int event, void* engine);
    static int onLoadFailed(WebKitWebView*, int event, char* uri, void* error, void* engine);
    static int onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, void* engine);
    static void onProcessTerminated(WebKitWebView*, int reason, void* engine);
    static int onDamage(GtkWidget*, void* event, void* engine);
    static void onStateChange(void* object, void* property, void* engine);
    static void onHistoryChange(void* list, void* added, void* removed, void* engine);

    // The address of the page on screen, whose frames post messages and ask for navigations: the
    // view's address runs ahead of it while a load the app asked for is on its way.
    std::string shownPageURL() const;
    void decide(WebKitPolicyDecision* decision, bool hasTargetFrame);
    // Puts the action to the client; its answer goes to WebKit's decision `id`, and fills in
    // `expected`, the decision a load of the app's returned.
    void askClient(std::uint64_t id, const web::NavigationAction& asked, std::shared_ptr<web::NavigationDecision> expected);
    // Looks at the page for the frame that asked for a navigation: `found` gets its origin, or ""
    // when the page cannot tell. Called back only while the engine lives.
    void findAskingFrame(std::function<void(std::string origin)> found);
    void answer(std::uint64_t id, web::NavigationActionPolicy policy);
    // An allowed navigation that WebKit will load, asked for by `source`: the main frame's next load
    // may be this one.
    void noteAllowedLoad(const web::NavigationSource& source);
    // The main frame started a load: whoever asked for the loads allowed since the last one started
    // is the source of its redirects.
    void mainFrameLoadDidStart();
    // The main frame's provisional load was cancelled: the client hears whether a newer one replaced
    // it or the page stopped it, once the web process has told all it did before and no navigation
    // that may replace it is still being decided or about to start.
    void provisionalLoadWasCancelled(const web::WebError& error);
    void settleCancelledLoad();
    void decideResponse(WebKitPolicyDecision* decision);
    void answerResponse(std::uint64_t id, web::NavigationResponsePolicy policy);
    // The web process ended: so has the engine, and the client hears of it last.
    void processDidTerminate(const char* why);
    // Lets go of what waits for the page (decisions, panels), unanswered.
    void abandonWaiting();
    std::shared_ptr<const web::NavigationDecision> goTo(WebKitBackForwardListItem* item);
    // The decision that the navigation just asked for will fill in.
    std::shared_ptr<const web::NavigationDecision> expectNavigation(web::NavigationAction action);
    void showDialog(WebKitScriptDialog* dialog);
    void closeDialog(std::uint64_t id, const std::function<void(WebKitScriptDialog*)>& answer);
    void didReceiveScriptMessage(const std::string& name, const std::string& json);
    void syncScriptMessageNames();

    // The page painted (or loaded): its picture and text are taken again while it is on screen.
    void pageDidChange();
    void scheduleRefresh();
    // Takes the page's text and picture again.
    void refresh();
    void didTakePicture(cairo_surface_t* surface, std::string text);
    void sendClick(graphics::Point point);
    void sendKey(unsigned keyval);
    // Runs `script` in the main frame (in the page's own script world, or the named one) and hands its
    // answer to `completion` while the engine lives.
    void runScript(const std::string& script, web::JavaScriptCompletion completion, const char* world = nullptr);

    web::WebEngineClient& m_client;
    std::shared_ptr<WebKitSession> m_session;
    std::shared_ptr<web::UserContentController> m_controller;
    std::shared_ptr<NamesObserver> m_namesObserver;
    double m_scale;
    graphics::Size m_size;
    std::shared_ptr<char> m_alive = std::make_shared<char>();

    GtkWidget* m_window { nullptr };
    WebKitWebView* m_view { nullptr };
    WebKitUserContentManager* m_contentManager { nullptr };
    GCancellable* m_cancellable { nullptr };
    std::map<std::string, unsigned long> m_messageHandlers;
    std::string m_platformUserAgent;

    std::uint64_t m_lastId { 0 };
    struct PendingDecision {
        WebKitPolicyDecision* decision;
        std::string url;
        bool hasTargetFrame;
        bool redirect;
        // Whoever the client was told asked for it.
        web::NavigationSource source;
    };
    std::map<std::uint64_t, PendingDecision> m_pendingDecisions;
    // What whoever asked for the navigations allowed since the main frame's last load started have in
    // common; nothing while none was.
    std::optional<web::NavigationSource> m_allowedSinceMainFrameStart;
    // Whoever asked for the main frame's load under way (or last made): its redirects are theirs.
    web::NavigationSource m_mainFrameSource;
    // How many loads the main frame has started.
    std::uint64_t m_mainFrameStarts { 0 };
    // The main frame's load cancelled last, until the client is told whether anything replaced it:
    // how many loads had started by then, and whether the web process has told all it did before.
    struct CancelledLoad {
        web::WebError error;
        std::uint64_t startsBefore;
        bool heardAll;
    };
    std::optional<CancelledLoad> m_cancelledLoad;
    // Responses asked about, and whether WebKit can show each.
    struct PendingResponse {
        WebKitPolicyDecision* decision;
        bool showable;
    };
    std::map<std::uint64_t, PendingResponse> m_pendingResponses;
    std::map<std::uint64_t, WebKitScriptDialog*> m_openDialogs;
    std::shared_ptr<web::NavigationDecision> m_expected;
    bool m_loadFailed { false };

    unsigned m_refreshSource { 0 };
    std::shared_ptr<graphics::Image> m_snapshot;
    std::string m_pageText;
    bool m_refreshing { false };
    bool m_refreshAgain { false };
    // A load finished and no picture taken since shows it; whether the picture under way will.
    bool m_pictureOfLoadPending { false };
    bool m_refreshShowsLoad { false };
    bool m_onScreen { false };
    // Whether a page has come (a load committed): before, the view shows nothing of its own; the
    // address it came at.
    bool m_hasPage { false };
    std::string m_committedURL;
    // Whether a picture of the page that came last showed more than a plain fill; how many pages have
    // come, and how many had when the picture under way was asked for.
    bool m_paintedContent { false };
    std::uint64_t m_pagesCome { 0 };
    std::uint64_t m_pagesComeAtRefresh { 0 };
    bool m_ended { false };
    // When the page's picture and text were last asked for, on GLib's monotonic clock.
    std::int64_t m_lastRefreshMicroseconds { 0 };
    // Whether the page changed since its picture and text were last taken.
    bool m_pageChanged { false };
};

} // namespace platform::webkit
