#pragma once

#include <filesystem>
#include <memory>
#include <string>

typedef struct _WebKitWebContext WebKitWebContext;

namespace platform::core {
class RunLoop;
}

namespace platform::webkit {

class GLibEventSource;

// WebKitGTK as the app runs it: GTK on a display (a private X server, for the rest of the process,
// when there is none), the main run loop serving GLib's main context, and one web context whose
// website data (cookies, storage, caches) lives in the app's data folder. Every engine holds the
// session, so it ends after the last web view. Main thread only.
class WebKitSession {
public:
    // Starts WebKit; null, with the reason in `error`, when it cannot.
    static std::shared_ptr<WebKitSession> start(core::RunLoop& runLoop, const std::filesystem::path& dataFolder,
        const std::filesystem::path& cacheFolder, std::string& error);
    ~WebKitSession();
    WebKitSession(const WebKitSession&) = delete;
    WebKitSession& operator=(const WebKitSession&) = delete;

    WebKitWebContext* context() const { return m_context; }

private:
    explicit WebKitSession(core::RunLoop& runLoop);

    core::RunLoop& m_runLoop;
    std::shared_ptr<GLibEventSource> m_eventSource;
    WebKitWebContext* m_context { nullptr };
};

} // namespace platform::webkit
