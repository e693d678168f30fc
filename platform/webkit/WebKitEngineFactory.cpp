#include "platform/webkit/WebKitEngineFactory.h"

#include "platform/core/Environment.h"
#include "platform/core/Log.h"
#include "platform/webkit/WebKitSession.h"
#include "platform/webkit/WebKitWebEngine.h"

#include <webkit2/webkit2.h>

#include <poll.h>

namespace platform::webkit {

WebKitEngineFactory::WebKitEngineFactory() = default;

WebKitEngineFactory::WebKitEngineFactory(std::filesystem::path dataFolder, std::filesystem::path cacheFolder, double unresponsive)
    : m_dataFolder(std::move(dataFolder))
    , m_cacheFolder(std::move(cacheFolder))
    , m_unresponsiveSeconds(unresponsive)
{
}

WebKitEngineFactory::~WebKitEngineFactory()
{
    stopWatchingDisplay();
}

std::filesystem::path WebKitEngineFactory::dataFolder() const
{
    return m_dataFolder.empty() ? core::Environment::current().files.dataFolder / "Library" / "WebKit" : m_dataFolder;
}

std::filesystem::path WebKitEngineFactory::cacheFolder() const
{
    return m_cacheFolder.empty() ? core::Environment::current().files.caches() / "WebKit" : m_cacheFolder;
}

bool WebKitEngineFactory::start()
{
    stopWatchingDisplay();
    if (m_session || m_startFailed)
        return m_session != nullptr;
    std::string error;
    m_session = WebKitSession::start(core::Environment::current().runLoop, dataFolder(), cacheFolder(), m_unresponsiveSeconds, error);
    if (!m_session) {
        m_startFailed = true;
        core::Log::warning("web pages are not shown, WebKitGTK cannot start: " + error);
    }
    return m_session != nullptr;
}

void WebKitEngineFactory::prepare()
{
    if (m_session || m_startFailed || m_preparing)
        return;
    const auto runLoop = core::Environment::current().runLoop;
    if (!runLoop) {
        start();
        return;
    }
    m_preparing = true;
    const auto startLater = [this, loop = std::weak_ptr<core::RunLoop>(runLoop)] { startInSteps(loop, 0); };
    std::string error;
    const int ready = WebKitSession::beginDisplay(error);
    if (ready < 0) {
        startLater();
        return;
    }
    m_watchingLoop = runLoop;
    m_displayWatch = runLoop->watchDescriptor(ready, POLLIN, [this, startLater](short) {
        stopWatchingDisplay();
        startLater();
    });
}

void WebKitEngineFactory::startInSteps(const std::weak_ptr<core::RunLoop>& loop, int step)
{
    auto running = loop.lock();
    if (!running)
        return;
    // Each step runs on a turn with nothing else to do, and the loop goes on between them, so that no
    // step keeps a tap or a frame waiting for the whole start. A web view made meanwhile finishes the
    // start at once; the steps left then find nothing to do.
    running->whenIdle([this, loop, step, alive = std::weak_ptr<char>(m_alive)] {
        if (alive.expired() || m_startFailed)
            return;
        std::string ignored;
        switch (step) {
        case 0:
            // A failure is told by the start that follows, which finds it.
            WebKitSession::startToolkit(ignored);
            break;
        case 1:
            start();
            break;
        case 2:
            if (m_session)
                m_session->makeProcessAnchor();
            break;
        default:
            // Making the web process's view and loading its page are the start's longest steps:
            // apart, neither holds the loop for long.
            if (m_session)
                m_session->launchWebProcess();
            return;
        }
        startInSteps(loop, step + 1);
    });
}

void WebKitEngineFactory::stopWatchingDisplay()
{
    if (auto runLoop = m_watchingLoop.lock(); runLoop && m_displayWatch)
        runLoop->unwatchDescriptor(m_displayWatch);
    m_watchingLoop.reset();
    m_displayWatch = 0;
}

std::unique_ptr<web::WebEngine> WebKitEngineFactory::makeEngine(web::WebEngineClient& client,
    const web::WebViewConfiguration& configuration, double scale)
{
    if (!start())
        return nullptr;
    m_session->serve(core::Environment::current().runLoop);
    return std::make_unique<WebKitWebEngine>(client, configuration, scale, m_session);
}

std::string WebKitEngineFactory::platformUserAgent()
{
    // WebKit's settings read GTK's, which need the display. Without it there is no agent: no engine
    // can be made.
    std::string error;
    if (!WebKitSession::startToolkit(error)) {
        core::Log::warning("web pages are not shown, WebKitGTK cannot start: " + error);
        return {};
    }
    WebKitSettings* settings = webkit_settings_new();
    std::string agent = WebKitWebEngine::presentApplication(settings);
    g_object_unref(settings);
    return agent;
}

void WebKitEngineFactory::removeAllWebsiteData()
{
    if (m_session) {
        m_session->removeAllWebsiteData();
        return;
    }
    // WebKit has not run yet: what an earlier run left is only on disk.
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder(), ignored);
    std::filesystem::remove_all(cacheFolder(), ignored);
}

} // namespace platform::webkit
