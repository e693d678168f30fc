#pragma once

#include "platform/web/WebEngineFactory.h"

#include <filesystem>
#include <memory>

namespace platform::web {

// Gives web views the engines of a factory that a shared module makes, opening the module when the
// first web view is made: a run that shows no web page never maps the engine's libraries. When the
// module cannot be opened, one line says why and every web view records instead. Main thread only.
class ModuleWebEngineFactory final : public WebEngineFactory {
public:
    // The function a web engine module exports with C linkage: a new factory, which the caller owns.
    static constexpr char entryPoint[] = "platform_make_web_engine_factory";

    explicit ModuleWebEngineFactory(std::filesystem::path modulePath);

    std::unique_ptr<WebEngine> makeEngine(WebEngineClient& client, const WebViewConfiguration& configuration,
        double scale) override;
    // Both open the module first.
    void prepare() override;
    void removeAllWebsiteData() override;

    // Whether the module has been opened and gave a factory.
    bool isLoaded() const { return m_factory != nullptr; }

private:
    // The module's factory, opened on first use; null when it cannot be.
    WebEngineFactory* factory();

    std::filesystem::path m_modulePath;
    std::unique_ptr<WebEngineFactory> m_factory;
    bool m_loadFailed { false };
};

} // namespace platform::web
