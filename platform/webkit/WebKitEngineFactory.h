#pragma once

#include "platform/core/RunLoop.h"
#include "platform/web/WebEngineFactory.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform::webkit {

class WebKitSession;

// Gives web views WebKitGTK engines, all in one web context and one web process. WebKit starts when
// prepare() asks for it, in steps on the main loop's turns (the private X server's start is waited
// for without blocking the loop; GTK, the web context, the web process's view and its launch each
// on a turn of their own), or at the latest when the first web view is made; when it cannot start,
// one line says why and every web view records instead. Main thread only.
class WebKitEngineFactory final : public web::WebEngineFactory {
public:
    // Website data in the data and cache folders of the environment where WebKit starts, or in the
    // given ones. A web process that leaves a page's question unanswered for `unresponsive` seconds
    // is ended.
    WebKitEngineFactory();
    WebKitEngineFactory(std::filesystem::path dataFolder, std::filesystem::path cacheFolder, double unresponsive = unresponsiveSeconds);
    ~WebKitEngineFactory() override;

    std::unique_ptr<web::WebEngine> makeEngine(web::WebEngineClient& client, const web::WebViewConfiguration& configuration,
        double scale) override;
    std::string platformUserAgent() override;
    void prepare() override;
    void removeAllWebsiteData() override;

private:
    // Starts WebKit now, if it has not started or failed yet; whether it runs.
    bool start();
    std::filesystem::path dataFolder() const;
    std::filesystem::path cacheFolder() const;
    // Runs the start's step `step` (GTK, the web context, the web process's view, its launch) on the
    // loop's next idle turn, and the steps after it on later ones.
    void startInSteps(const std::weak_ptr<core::RunLoop>& loop, int step);
    void stopWatchingDisplay();

    std::filesystem::path m_dataFolder;
    std::filesystem::path m_cacheFolder;
    double m_unresponsiveSeconds { unresponsiveSeconds };
    std::shared_ptr<WebKitSession> m_session;
    bool m_startFailed { false };
    bool m_preparing { false };
    std::weak_ptr<core::RunLoop> m_watchingLoop;
    core::RunLoop::WatchId m_displayWatch { 0 };
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace platform::webkit
