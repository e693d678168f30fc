#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class View;
}

namespace platform::web {
class WebView;
}

namespace platform::host {

class WindowDriver;

// What a desktop's mouse and keyboard do to the app's key window, in the window's points: the mouse
// is a finger. A press and a release close together are a tap; a longer stroke is a drag that
// scrolls what is under it, or, when nothing there scrolls that way, a swipe if it was quick and
// straight. The wheel scrolls what is under the pointer. Keys go to the view that has the focus, or,
// when none has it, to the web page last tapped, which keeps its own focus.
// Each act answers whether it may have changed what the window shows. Main thread only.
class DesktopInput {
public:
    // How far a finger may wander between press and release and still tap.
    static constexpr double tapSlopPoints = 5;
    // A stroke is a swipe only when it takes at most this long and runs along one axis, at least
    // this many times as far as across it.
    static constexpr double swipeSeconds = 0.5;
    static constexpr double swipeStraightness = 2;
    // How far one notch of the wheel scrolls.
    static constexpr double wheelNotchPoints = 40;

    explicit DesktopInput(WindowDriver& driver);

    // `seconds` is when it happened on any steady clock; only the time between them counts.
    // `clicks` numbers the clicks of a quick succession on one spot, as the desktop counts them: the
    // second of a double click is the second tap of a double tap.
    void press(graphics::Point point, double seconds);
    bool release(graphics::Point point, double seconds, int clicks = 1);
    // Notches as a wheel counts them: positive up and right (the content under the pointer then
    // moves down and left, showing what lay above and to the right).
    bool wheel(graphics::Point point, double notchesRight, double notchesUp);

    // Text as the keyboard delivers it, into the focused text field or text view.
    bool typeText(const std::string& text);
    bool deleteBackward();
    // The return key of the focused field (a search field searches), then the focus goes.
    bool pressReturn();
    // The focus goes and with it the keyboard.
    bool dismissKeyboard();

private:
    struct Press {
        graphics::Point point;
        double seconds;
    };

    ui::View* focusedView() const;
    // Calls `act` with the focused text field or text view; answers whether one has the focus.
    template<typename Act>
    bool editFocusedText(Act act) const;
    // The web page last tapped, while it is still on screen.
    web::WebView* tappedPage() const;

    WindowDriver& m_driver;
    std::optional<Press> m_press;
    std::weak_ptr<ui::View> m_tappedPage;
};

} // namespace platform::host
