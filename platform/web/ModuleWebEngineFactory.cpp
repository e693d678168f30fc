#include "platform/web/ModuleWebEngineFactory.h"

#include "platform/core/Log.h"
#include "platform/core/SharedModule.h"

namespace platform::web {

ModuleWebEngineFactory::ModuleWebEngineFactory(std::filesystem::path modulePath)
    : m_modulePath(std::move(modulePath))
{
}

WebEngineFactory* ModuleWebEngineFactory::factory()
{
    if (!m_factory && !m_loadFailed) {
        std::string error;
        m_factory = core::SharedModule::make<WebEngineFactory>(m_modulePath, entryPoint, error);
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
    if (auto* engines = factory())
        engines->prepare();
}

void ModuleWebEngineFactory::removeAllWebsiteData()
{
    if (auto* engines = factory())
        engines->removeAllWebsiteData();
}

} // namespace platform::web
