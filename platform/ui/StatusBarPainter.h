#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <string>

namespace platform::graphics {
class Canvas;
}

namespace platform::ui {

class Window;

// Draws the phone's status bar, which the system owns: the time of day, the signal and Wi-Fi marks
// and the battery, in one colour over whatever the window shows there. A tall bar (a device with a
// home indicator) keeps the time in the left corner and the marks in the right one; a short bar
// centres the time between the radio marks and the battery. Main thread only.
class StatusBarPainter {
public:
    StatusBarPainter() = delete;

    // Over a key window whose status bar is shown, at the time of the environment's clock.
    static void drawOver(const Window& window, graphics::Canvas& canvas);
    static void draw(graphics::Canvas& canvas, graphics::Rect frame, graphics::Color content, double secondsSinceEpoch);

    // The local time of day as the bar shows it, "09:41".
    static std::string timeText(double secondsSinceEpoch);
};

} // namespace platform::ui
