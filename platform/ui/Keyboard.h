#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/graphics/Geometry.h"

namespace platform::ui {

class View;
class Window;

// The on-screen keyboard's notices. The window posts them when a text input gains or loses focus;
// tests may post them too. Each names the input it concerns as its sender (the one taking the focus,
// or the one giving it up), so that an observer can take only its own input's notices: by the time a
// hide notice arrives the focus is already gone. The user info holds the keyboard's final frame in
// window coordinates and the animation's duration.
class Keyboard {
public:
    static constexpr const char* willShowNotification = "KeyboardWillShowNotification";
    static constexpr const char* willHideNotification = "KeyboardWillHideNotification";
    static constexpr double animationDuration = 0.25;

    static graphics::Rect frameIn(const Window& window);
    static void postWillShow(const Window& window, const View& input);
    static void postWillHide(const Window& window, const View& input);

    // Reading a notice's user info.
    static graphics::Rect endFrame(const core::Notification& notice);
    static double duration(const core::Notification& notice);
};

} // namespace platform::ui
