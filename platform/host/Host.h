#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::core {
class RunLoop;
}

namespace platform::ui {
class ApplicationDelegate;
}

namespace platform::web {
class WebEngineFactory;
}

namespace platform::sdk {
class VideoPlayerFactory;
}

namespace platform::host {

class HostLoop;
class WindowDriver;

// What the host needs to know of the app it runs; the host itself knows nothing of any app.
struct HostConfiguration {
    std::string programName;
    std::filesystem::path defaultBundle;
    // The bundle setting that "--base-url" replaces.
    std::string serverAddressSetting;
    std::function<std::shared_ptr<ui::ApplicationDelegate>()> makeDelegate;
    // A desktop window to run in when a display is present, at the scale asked for (none: the largest
    // that fits); null, with the reason in `error`, when the display gives none. None keeps the app
    // headless.
    std::function<std::unique_ptr<HostLoop>(core::RunLoop&, WindowDriver&, std::optional<double> scale, std::string& error)> makeDesktopLoop;
    // The real web engine; none, or "--web-engine recording", records pages instead.
    std::function<std::shared_ptr<web::WebEngineFactory>()> makeWebEngines;
    // The players of videos; the app needs them once a video plays.
    std::function<std::shared_ptr<sdk::VideoPlayerFactory>()> makeVideoPlayers;
};

// Runs an application as the phone's system would: prepares its data folder and bundle, builds the
// environment, launches it through its delegate and runs the main loop: in a desktop window, along
// a scripted tour, or headless with a terminal shell.
class Host {
public:
    Host() = delete;

    // The process's main: answers the exit status. Without "--data" the app keeps its files in a
    // folder named after the program under the user's data folder.
    static int main(int argc, char** argv, const HostConfiguration& configuration);
};

} // namespace platform::host
