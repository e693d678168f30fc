#include "app/AppDelegate.h"
#include "foundation/net/SYGetBaseSettingTools.h"
#include "platform/core/SharedModule.h"
#include "platform/host/DesktopWindow.h"
#include "platform/host/Host.h"
#include "platform/sdk/ModuleVideoPlayerFactory.h"
#include "platform/web/RemoteWebEngineFactory.h"

int main(int argc, char** argv)
{
    platform::host::HostConfiguration configuration;
    configuration.programName = "gamebox";
    configuration.defaultBundle = GAMEBOX_RESOURCES_DIR;
    configuration.serverAddressSetting = SYGetBaseSettingTools::baseURLKey;
    configuration.makeDelegate = [] { return std::make_shared<AppDelegate>(); };
    configuration.makeDesktopLoop = [title = configuration.programName](platform::core::RunLoop& runLoop,
                                          platform::host::WindowDriver& driver, std::optional<double> scale,
                                          std::string& error) -> std::unique_ptr<platform::host::HostLoop> {
        return platform::host::DesktopWindow::open(runLoop, driver, title, scale, error);
    };
    // WebKitGTK runs in a process of its own, and GStreamer is opened with the first player: the
    // app's process never maps the web engine, and maps the video libraries only when it plays.
    configuration.makeWebEngines = [] {
        return platform::web::RemoteWebEngineFactory::runningProgram(platform::core::SharedModule::besideProgram(GAMEBOX_WEB_ENGINE_HOST));
    };
    configuration.makeVideoPlayers = [] {
        return std::make_shared<platform::sdk::ModuleVideoPlayerFactory>(platform::core::SharedModule::besideProgram(GAMEBOX_VIDEO_MODULE));
    };
    return platform::host::Host::main(argc, argv, configuration);
}
