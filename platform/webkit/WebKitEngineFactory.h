#pragma once

#include "platform/web/WebEngineFactory.h"

#include <memory>
#include <string>

namespace platform::webkit {

class WebKitSession;

// Gives web views WebKitGTK engines. WebKit starts when the first web view is made, so an app
// launch does not pay for it; when it cannot start, one line says why and every web view records
// instead. Main thread only.
class WebKitEngineFactory final : public web::WebEngineFactory {
public:
    WebKitEngineFactory();
    ~WebKitEngineFactory() override;

    std::unique_ptr<web::WebEngine> makeEngine(web::WebEngineClient& client, const web::WebViewConfiguration& configuration,
        double scale) override;

    // Whether WebKit runs; false before the first web view and after a failed start.
    bool isRunning() const { return m_session != nullptr; }

private:
    std::shared_ptr<WebKitSession> m_session;
    bool m_startFailed { false };
};

} // namespace platform::webkit
