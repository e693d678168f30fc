#pragma once

#include "platform/core/PreparedModule.h"
#include "platform/web/WebEngineFactory.h"

#include <filesystem>
#include <memory>

namespace platform::web {

// Gives web views the engines of a factory that a shared module makes, opening the module when the
// first web view is made, or on a thread of its own once asked to prepare: a run that shows no web
// page never maps the engine's libraries, and the main thread never stops for their mapping unless a
// web view needs them before they are ready. When the module cannot be opened, one line says why and
// every web view records instead. Main thread only.
class ModuleWebEngineFactory final : public WebEngineFactory {
public:
    // The function a web engine module exports with C linkage: a new factory, which the caller owns.
    static constexpr char entryPoint[] = "platform_make_web_engine_factory";

    explicit ModuleWebEngineFactory(std::filesystem::path modulePath);

    std::unique_ptr<WebEngine> makeEngine(WebEngineClient& client, const WebViewConfiguration& configuration,
        double scale) override;
    // Opens the module on a thread of its own, then prepares its factory on a later turn of the main
    // loop (at once when there is no loop).
    void prepare() override;
    // Opens the module first.
    void removeAllWebsiteData() override;

    // Whether the module has been opened and gave a factory.
    bool isLoaded() const { return m_factory != nullptr; }

private:
    // The module's factory, opened on first use; null when it cannot be.
    WebEngineFactory* factory();

    std::unique_ptr<WebEngineFactory> m_factory;
    bool m_loadFailed { false };
    core::PreparedModule<WebEngineFactory> m_module;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace platform::web
