#pragma once

#include "platform/web/WebEngineFactory.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::web {

class WebEngineHostConnection;

// Gives web views engines that run in a process of their own, which this factory starts (through
// `launch`) once asked to prepare, or with the first web view: the engine's libraries, its caches
// and its start never weigh on the app's process or hold its main thread. One process serves every
// web view; when it ends (or stops answering, and is ended), the web views it served hear it and
// show nothing more, and the next web view, or the next load of one of them, starts another. When
// it cannot start, or starts without an engine to give (no display), one line says why and web views
// record instead. Main thread only.
class RemoteWebEngineFactory final : public WebEngineFactory {
public:
    // A new connection to a process that serves web engines; null, with the reason in `error`, when
    // none can be had.
    using Launcher = std::function<std::shared_ptr<WebEngineHostConnection>(std::string& error)>;

    // How long a web view made before the other process said hello waits for it.
    static constexpr double startSeconds = 30;
    // `unresponsive` is how long the other process may leave a ping unanswered.
    explicit RemoteWebEngineFactory(Launcher launch, double unresponsive = unresponsiveSeconds);
    // Runs `program` (the web engine's host program), which keeps website data in the data and cache
    // folders of the environment in use when it starts.
    static std::shared_ptr<RemoteWebEngineFactory> runningProgram(std::filesystem::path program);
    // The host program's arguments: its website data folders, the environment's phone screen, which
    // pages see as theirs, and how long the web process may leave the pages' scripts unanswered.
    static std::vector<std::string> hostArguments(const std::filesystem::path& dataFolder, const std::filesystem::path& cacheFolder,
        double unresponsive = unresponsiveSeconds);
    ~RemoteWebEngineFactory() override;

    std::unique_ptr<WebEngine> makeEngine(WebEngineClient& client, const WebViewConfiguration& configuration,
        double scale) override;
    std::string platformUserAgent() override;
    void prepare() override;
    void removeAllWebsiteData() override;

    // The connection in use, if one was started; for tests that look at the other process.
    const std::shared_ptr<WebEngineHostConnection>& connection() const { return m_host; }

private:
    // The connection in use, started if there is none or it ended; null when none can be had.
    std::shared_ptr<WebEngineHostConnection> host();

    Launcher m_launch;
    double m_unresponsiveSeconds;
    std::shared_ptr<WebEngineHostConnection> m_host;
    bool m_launchFailed { false };
};

} // namespace platform::web
