#include "app/AppDelegate.h"
#include "foundation/net/SYGetBaseSettingTools.h"
#include "platform/gstreamer/GStreamerVideoPlayerFactory.h"
#include "platform/host/DesktopWindow.h"
#include "platform/host/Host.h"
#include "platform/webkit/WebKitEngineFactory.h"

int main(int argc, char** argv)
{
    platform::host::HostConfiguration configuration;
    configuration.programName = "gamebox";
    configuration.defaultBundle = GAMEBOX_RESOURCES_DIR;
    configuration.serverAddressSetting = SYGetBaseSettingTools::baseURLKey;
    configuration.makeDelegate = [] { return std::make_shared<AppDelegate>(); };
    configuration.makeDesktopLoop = [title = configuration.programName](platform::core::RunLoop& runLoop,
                                          platform::host::WindowDriver& driver) -> std::unique_ptr<platform::host::HostLoop> {
        return platform::host::DesktopWindow::open(runLoop, driver, title);
    };
    configuration.makeWebEngines = [] { return std::make_shared<platform::webkit::WebKitEngineFactory>(); };
    configuration.makeVideoPlayers = [] { return std::make_shared<platform::gstreamer::GStreamerVideoPlayerFactory>(); };
    return platform::host::Host::main(argc, argv, configuration);
}
