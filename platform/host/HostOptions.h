#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::host {

// What the command line asks of the host. Paths left empty take the host's defaults.
struct HostOptions {
    enum class DeviceKind { homeIndicator, classic };
    // What shows web pages: the real web engine, or the recording one that only keeps what was asked.
    enum class WebEngineKind { webkit, recording };

    std::filesystem::path bundle;
    std::filesystem::path data;
    // Replaces the bundle's server address setting when not empty.
    std::string baseURL;
    DeviceKind device { DeviceKind::homeIndicator };
    bool headless { false };
    // Pixels per point of the desktop window, above 0 and at most maximumScale (1.5 is as good as 2);
    // none takes the largest that fits the display.
    std::optional<double> scale;
    static constexpr double maximumScale = 4;
    WebEngineKind webEngine { WebEngineKind::webkit };
    std::filesystem::path tour;
    std::filesystem::path shots;
    std::filesystem::path dump;
    // URL schemes that an installed app takes, besides "http" and "https".
    std::vector<std::string> openableSchemes;
    // Whether the outside apps whose SDKs have stand-ins (QQ, WeChat, Alipay) count as installed.
    bool outsideApps { true };
    // Diagnostics for whoever runs the host by hand, such as how many frames a window drew and every
    // step of a tour.
    bool verbose { false };
    // A tour's "shot" and "dump" files begin with their number in the tour's order.
    bool numberShots { false };
    // "HOST:PORT:ADDRESS:PORT" rules: HTTP requests for the host and port go to the address and port.
    std::vector<std::string> connectTo;
    bool help { false };

    struct Parsed;
    // Reads the arguments after the program's name.
    static Parsed parse(const std::vector<std::string>& arguments);
    static std::string usage(const std::string& program);
};

struct HostOptions::Parsed {
    std::optional<HostOptions> options;
    // Why the command line was refused, when it was.
    std::string error;
};

} // namespace platform::host
