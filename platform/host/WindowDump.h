#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>

namespace platform::ui {
class View;
}

namespace platform::host {

class WindowDriver;

// What is on screen, as JSON for scripts and end-to-end checks: the top screen's class, the tab
// bar's titles and selected tab, the views laid over the root screen (toasts, pop-ups, presented
// screens) with their texts, every URL the app handed to the system, and the whole view tree.
class WindowDump {
public:
    WindowDump() = delete;

    static nlohmann::ordered_json make(const WindowDriver& driver);
    // make() written to `path` as indented JSON; answers whether it was written.
    static bool write(const WindowDriver& driver, const std::filesystem::path& path);
    // One view and everything in it: class, frame in its parent, text, hidden, alpha, children.
    static nlohmann::ordered_json view(const ui::View& view);
    // What the stand-ins of outside SDKs were asked so far.
    static nlohmann::ordered_json sdk();
};

} // namespace platform::host
