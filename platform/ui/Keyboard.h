#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/graphics/Geometry.h"

namespace platform::ui {

class Window;

// The on-screen keyboard's notices. The window posts them when a text input gains or loses focus;
// tests may post them too. The user info holds the keyboard's final frame in window coordinates and
// the animation's duration.
class Keyboard {
public:
    static constexpr const char* willShowNotification = "KeyboardWillShowNotification";
    static constexpr const char* willHideNotification = "KeyboardWillHideNotification";
    static constexpr double animationDuration = 0.25;

    static graphics::Rect frameIn(const Window& window);
    static void postWillShow(const Window& window);
    static void postWillHide(const Window& window);

    // Reading a notice's user info.
    static graphics::Rect endFrame(const core::Notification& notice);
    static double duration(const core::Notification& notice);
};

} // namespace platform::ui
