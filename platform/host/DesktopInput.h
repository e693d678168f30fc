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

// What a desktop's mouse and keyboard do to the app's key window, in the window's points. The mouse
// is a finger: pressed, moved and released it touches the window as a finger would (taps, drags that
// move content under it at once and fling it, swipes, the swipe back from the left edge); on the
// focused text input it places the caret, and with Shift held or dragged across it selects. The wheel
// scrolls what is under the pointer. Keys go to the focused text field or text view (arrows, Home and
// End move its caret, with Shift they select; the clipboard keys copy, cut and paste; Tab moves to the
// screen's next field), or, when none has the focus, to the web page last tapped, which keeps its own
// focus. Escape takes the focus away, and without one, like Alt+Left and the mouse's back button, goes
// back as a person would on the phone (WindowDriver::goBack), which answers an alert.
// Each act answers whether it may have changed what the window shows. Main thread only.
class DesktopInput {
public:
    // How far one notch of the wheel scrolls.
    static constexpr double wheelNotchPoints = 40;
    // How far the pointer moves on a focused text input before a press there selects.
    static constexpr double selectionSlopPoints = 4;

    enum class CaretMove { left, right, home, end, up, down };

    explicit DesktopInput(WindowDriver& driver);

    // `seconds` is when it happened on any steady clock; only the time between them counts.
    // `clicks` numbers the clicks of a quick succession on one spot, as the desktop counts them: the
    // second of a double click is the second tap of a double tap. With `extendSelection` (Shift held)
    // a press on the focused text input selects from its caret to the pointer.
    void press(graphics::Point point, double seconds, bool extendSelection = false);
    bool move(graphics::Point point, double seconds);
    bool release(graphics::Point point, double seconds, int clicks = 1);
    // Notches as a wheel counts them: positive up and right (the content under the pointer then
    // moves down and left, showing what lay above and to the right).
    bool wheel(graphics::Point point, double notchesRight, double notchesUp);

    // Text as the keyboard delivers it, into the focused text field or text view.
    bool typeText(const std::string& text);
    // An input method's composition so far, with its caret in UTF-16 units of it; empty ends it.
    bool compose(const std::string& text, std::size_t caret);
    bool deleteBackward();
    bool deleteForward();
    bool moveCaret(CaretMove move, bool extendSelection);
    bool selectAll();
    bool copy();
    bool cut();
    bool paste();
    // The focused field's return key; a text view takes it as a line break.
    bool pressReturn();
    // The screen's next (or previous) text field or text view, in reading order, takes the focus.
    bool focusNextField(bool backwards);
    // The focus goes and with it the keyboard.
    bool dismissKeyboard();
    // The Escape key: the focus goes when something has it, else the way back; an alert answers it
    // whether or not its field has the focus.
    bool escape();
    // The way back from what is on top.
    bool goBack();
    // Where the focused input's caret stands, in window points, for the input method's window.
    std::optional<graphics::Rect> caretRect() const;

private:
    ui::View* focusedView() const;
    // Calls `act` with the focused text field or text view; answers whether one has the focus.
    template<typename Act>
    bool editFocusedText(Act act) const;
    // The web page last tapped, while it is still on screen.
    web::WebView* tappedPage() const;
    // The focused text input under `point`, or null.
    ui::View* focusedInputAt(graphics::Point point) const;

    WindowDriver& m_driver;
    bool m_pressed { false };
    graphics::Point m_pressPoint;
    // A press on the focused text input that selects rather than touches.
    std::weak_ptr<ui::View> m_selecting;
    bool m_selectionStarted { false };
    std::weak_ptr<ui::View> m_tappedPage;
};

} // namespace platform::host
