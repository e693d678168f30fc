#include "platform/web/ModuleWebEngineFactory.h"

#include "platform/core/Log.h"
#include "platform/core/SharedModule.h"

namespace platform::web {

ModuleWebEngineFactory::ModuleWebEngineFactory(std::filesystem::path modulePath)
    : m_modulePath(std::move(modulePath))
{
}

std::unique_ptr<WebEngine> ModuleWebEngineFactory::makeEngine(WebEngineClient& client,
    const WebViewConfiguration& configuration, double scale)
{
    if (!m_factory && !m_loadFailed) {
        std::string error;
        m_factory = core::SharedModule::make<WebEngineFactory>(m_modulePath, entryPoint, error);
        if (!m_factory) {
            m_loadFailed = true;
            core::Log::warning("web pages are not shown, the web engine cannot be loaded: " + error);
        }
    }
    return m_factory ? m_factory->makeEngine(client, configuration, scale) : nullptr;
}

} // namespace platform::web
