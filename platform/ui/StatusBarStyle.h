#pragma once

namespace platform::ui {

// The colour of what the status bar shows (the time, the signal and battery marks).
enum class StatusBarStyle {
    // Dark content on a light interface, light content on a dark one: the window's style decides.
    automatic,
    lightContent,
    darkContent,
};

} // namespace platform::ui
