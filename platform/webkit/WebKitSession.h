#pragma once

#include <filesystem>
#include <memory>
#include <string>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::core {
class RunLoop;
}

namespace platform::webkit {

class GLibEventSource;
class WebProcessWatchdog;

// WebKitGTK as the app runs it: GTK on a display (a private X server, for the rest of the process,
// when there is none), one web context whose website data (cookies, storage) lives in the given
// folders, and one web process that every page shares. The HTTP cache stays in memory: the
// addresses of the operator's pages carry the login, and nothing of them is written to disk. The
// main run loop that last made an engine serves GLib's main context.
//
// A web process that stops answering is ended (see WebProcessWatchdog); when the web process ends,
// the next page starts another, which the pages after it share. Main thread only.
class WebKitSession {
public:
    // Gets the display ready without waiting: a private X server starts when there is none. The
    // descriptor becomes readable once that server takes clients; -1 when there is nothing to wait
    // for (or it could not start, with the reason in `error`).
    static int beginDisplay(std::string& error);

    // The screen of the private X server, in points: pages take its size for the screen's, which
    // should be the phone's rather than a desktop's. For a server that has not started yet.
    static void setPrivateScreen(int width, int height);

    // Starts GTK on the display (waiting for it if need be), once for the process; whether it runs,
    // with the reason in `error` when it does not.
    static bool startToolkit(std::string& error);

    // Starts WebKit: GTK, then the web context; null, with the reason in `error`, when it cannot. The
    // web process starts with the first page, or ahead with launchWebProcess().
    // A web process that leaves a page's question unanswered for `unresponsiveSeconds` is ended.
    static std::shared_ptr<WebKitSession> start(const std::shared_ptr<core::RunLoop>& runLoop,
        const std::filesystem::path& dataFolder, const std::filesystem::path& cacheFolder, double unresponsiveSeconds,
        std::string& error);

    // Makes the view whose blank page, which no one shows, launches the web process that every page
    // shares, if it is not made.
    void makeProcessAnchor();
    // Loads that page, if it has not been, which launches the web process.
    void launchWebProcess();
    ~WebKitSession();
    WebKitSession(const WebKitSession&) = delete;
    WebKitSession& operator=(const WebKitSession&) = delete;

    // Serves GLib's main context from `runLoop` from now on (a test's environment has a loop of its
    // own).
    void serve(const std::shared_ptr<core::RunLoop>& runLoop);

    WebKitWebContext* context() const { return m_context; }
    // The view whose web process every page's view shares: made related to it. Launches the process,
    // anew when the last one ended.
    WebKitWebView* processAnchor();

    // Watches the web processes of the views of pages that have come.
    WebProcessWatchdog& watchdog() { return *m_watchdog; }

    // Forgets what pages left behind: caches, cookies, storage, in memory and on disk.
    void removeAllWebsiteData();

private:
    WebKitSession() = default;

    static void onAnchorLoadChanged(WebKitWebView*, int event, void* session);
    static void onAnchorProcessTerminated(WebKitWebView*, int reason, void* session);

    std::weak_ptr<core::RunLoop> m_runLoop;
    std::shared_ptr<GLibEventSource> m_eventSource;
    WebKitWebContext* m_context { nullptr };
    WebKitWebView* m_anchor { nullptr };
    bool m_launched { false };
    std::unique_ptr<WebProcessWatchdog> m_watchdog;
};

} // namespace platform::webkit
