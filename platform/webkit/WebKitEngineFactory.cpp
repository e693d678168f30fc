#include "platform/webkit/WebKitEngineFactory.h"

#include "platform/core/Environment.h"
#include "platform/core/Log.h"
#include "platform/webkit/WebKitSession.h"
#include "platform/webkit/WebKitWebEngine.h"

namespace platform::webkit {

WebKitEngineFactory::WebKitEngineFactory() = default;

WebKitEngineFactory::~WebKitEngineFactory() = default;

std::unique_ptr<web::WebEngine> WebKitEngineFactory::makeEngine(web::WebEngineClient& client,
    const web::WebViewConfiguration& configuration, double scale)
{
    if (!m_session && !m_startFailed) {
        auto& environment = core::Environment::current();
        std::string error;
        m_session = WebKitSession::start(*environment.runLoop, environment.files.dataFolder / "Library" / "WebKit",
            environment.files.caches() / "WebKit", error);
        if (!m_session) {
            m_startFailed = true;
            core::Log::warning("web pages are not shown, WebKitGTK cannot start: " + error);
        }
    }
    if (!m_session)
        return nullptr;
    return std::make_unique<WebKitWebEngine>(client, configuration, scale, m_session);
}

} // namespace platform::webkit
