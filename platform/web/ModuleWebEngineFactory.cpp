#include "platform/web/ModuleWebEngineFactory.h"

#include "platform/core/Environment.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"

namespace platform::web {

ModuleWebEngineFactory::ModuleWebEngineFactory(std::filesystem::path modulePath)
    : m_module(std::move(modulePath), entryPoint)
{
}

WebEngineFactory* ModuleWebEngineFactory::factory()
{
    if (!m_factory && !m_loadFailed) {
        std::string error;
        m_factory = m_module.take(error);
        if (!m_factory) {
            m_loadFailed = true;
            core::Log::warning("web pages are not shown, the web engine cannot be loaded: " + error);
        }
    }
    return m_factory.get();
}

std::unique_ptr<WebEngine> ModuleWebEngineFactory::makeEngine(WebEngineClient& client,
    const WebViewConfiguration& configuration, double scale)
{
    auto* engines = factory();
    return engines ? engines->makeEngine(client, configuration, scale) : nullptr;
}

void ModuleWebEngineFactory::prepare()
{
    const auto runLoop = core::Environment::current().runLoop;
    if (m_factory || m_loadFailed || !runLoop) {
        if (auto* engines = factory())
            engines->prepare();
        return;
    }
    // The factory is the main thread's: the opening thread only says when it may be taken.
    m_module.openAhead([this, loop = std::weak_ptr<core::RunLoop>(runLoop), alive = std::weak_ptr<char>(m_alive)](
                           WebEngineFactory*) {
        if (auto running = loop.lock()) {
            running->post([this, alive] {
                if (alive.expired())
                    return;
                if (auto* engines = factory())
                    engines->prepare();
            });
        }
    });
}

void ModuleWebEngineFactory::removeAllWebsiteData()
{
    if (auto* engines = factory())
        engines->removeAllWebsiteData();
}

} // namespace platform::web
