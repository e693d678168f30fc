#include "platform/web/RemoteWebEngineFactory.h"

#include "platform/core/Device.h"
#include "platform/core/Environment.h"
#include "platform/core/Log.h"
#include "platform/web/RemoteWebEngine.h"
#include "platform/web/WebEngineHostConnection.h"

#include <cmath>

namespace platform::web {

RemoteWebEngineFactory::RemoteWebEngineFactory(Launcher launch, double unresponsive)
    : m_launch(std::move(launch))
    , m_unresponsiveSeconds(unresponsive)
{
}

std::shared_ptr<RemoteWebEngineFactory> RemoteWebEngineFactory::runningProgram(std::filesystem::path program)
{
    return std::make_shared<RemoteWebEngineFactory>([program = std::move(program)](std::string& error) {
        const auto& files = core::Environment::current().files;
        return WebEngineHostConnection::launch(program, hostArguments(files.dataFolder / "Library" / "WebKit", files.caches() / "WebKit"), error);
    });
}

std::vector<std::string> RemoteWebEngineFactory::hostArguments(const std::filesystem::path& dataFolder, const std::filesystem::path& cacheFolder,
    double unresponsive)
{
    // In portrait, as a phone's browser gives it to its pages.
    const auto& device = core::Device::current().profile();
    const std::string screen = std::to_string(std::lround(device.screenWidth)) + "x" + std::to_string(std::lround(device.screenHeight));
    return { "--data-folder", dataFolder.string(), "--cache-folder", cacheFolder.string(), "--screen", screen, "--unresponsive-seconds",
        nlohmann::json(unresponsive).dump() };
}

RemoteWebEngineFactory::~RemoteWebEngineFactory() = default;

std::shared_ptr<WebEngineHostConnection> RemoteWebEngineFactory::host()
{
    if (m_host && m_host->isOpen()) {
        m_host->serve(core::Environment::current().runLoop);
        return m_host;
    }
    m_host.reset();
    if (m_launchFailed)
        return nullptr;
    std::string error;
    m_host = m_launch(error);
    if (!m_host) {
        m_launchFailed = true;
        core::Log::warning("web pages are not shown, the web engine's process cannot start: " + error);
        return nullptr;
    }
    m_host->watch(m_unresponsiveSeconds);
    return m_host;
}

std::unique_ptr<WebEngine> RemoteWebEngineFactory::makeEngine(WebEngineClient& client, const WebViewConfiguration& configuration,
    double scale)
{
    auto connection = host();
    if (!connection)
        return nullptr;
    auto agent = connection->platformUserAgent(startSeconds);
    // An engine's process without an agent has no engine to give (it said why).
    if (!agent || agent->empty()) {
        if (!agent)
            core::Log::warning("web pages are not shown, the web engine's process did not answer");
        m_host.reset();
        m_launchFailed = true;
        return nullptr;
    }
    return std::make_unique<RemoteWebEngine>(client, configuration, scale, std::move(connection), std::move(*agent));
}

std::string RemoteWebEngineFactory::platformUserAgent()
{
    auto connection = host();
    return connection ? connection->platformUserAgent(startSeconds).value_or("") : std::string();
}

void RemoteWebEngineFactory::prepare()
{
    if (auto connection = host())
        connection->send({ { "op", "prepare" } });
}

void RemoteWebEngineFactory::removeAllWebsiteData()
{
    if (auto connection = host())
        connection->send({ { "op", "removeWebsiteData" } });
}

} // namespace platform::web
