#include "platform/host/DesktopInput.h"

#include "platform/host/WindowDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

#include <algorithm>
#include <cmath>

namespace platform::host {

using graphics::Point;

namespace {

// The direction of a quick straight stroke, or none.
std::optional<ui::SwipeDirection> swipeDirection(Point translation, double seconds)
{
    if (seconds > DesktopInput::swipeSeconds)
        return std::nullopt;
    const double across = std::abs(translation.x);
    const double down = std::abs(translation.y);
    if (across >= down * DesktopInput::swipeStraightness)
        return translation.x < 0 ? ui::SwipeDirection::left : ui::SwipeDirection::right;
    if (down >= across * DesktopInput::swipeStraightness)
        return translation.y < 0 ? ui::SwipeDirection::up : ui::SwipeDirection::down;
    return std::nullopt;
}

} // namespace

DesktopInput::DesktopInput(WindowDriver& driver)
    : m_driver(driver)
{
}

void DesktopInput::press(Point point, double seconds)
{
    m_press = Press { point, seconds };
}

bool DesktopInput::release(Point point, double seconds, int clicks)
{
    if (!m_press)
        return false;
    const Press press = *m_press;
    m_press.reset();
    const auto window = m_driver.window();
    if (!window)
        return false;
    const Point translation { point.x - press.point.x, point.y - press.point.y };
    if (std::hypot(translation.x, translation.y) <= tapSlopPoints) {
        m_tappedPage.reset();
        for (auto* view = window->hitTest(press.point); view; view = view->superview()) {
            if (dynamic_cast<web::WebView*>(view)) {
                m_tappedPage = view->weak_from_this();
                break;
            }
        }
        return window->sendTap(press.point, std::max(1, clicks));
    }
    if (window->sendDrag(press.point, point))
        return true;
    const auto direction = swipeDirection(translation, seconds - press.seconds);
    return direction && window->sendSwipe(press.point, *direction);
}

bool DesktopInput::wheel(Point point, double notchesRight, double notchesUp)
{
    const auto window = m_driver.window();
    if (!window)
        return false;
    // The content follows a finger that moves the opposite way to the view it reveals.
    const Point end { point.x - notchesRight * wheelNotchPoints, point.y + notchesUp * wheelNotchPoints };
    return window->sendDrag(point, end);
}

ui::View* DesktopInput::focusedView() const
{
    const auto window = m_driver.window();
    return window ? window->firstResponder() : nullptr;
}

template<typename Act>
bool DesktopInput::editFocusedText(Act act) const
{
    ui::View* focused = focusedView();
    if (auto* field = dynamic_cast<ui::TextField*>(focused)) {
        act(*field);
        return true;
    }
    if (auto* textView = dynamic_cast<ui::TextView*>(focused)) {
        act(*textView);
        return true;
    }
    return false;
}

web::WebView* DesktopInput::tappedPage() const
{
    const auto page = m_tappedPage.lock();
    if (!page || !page->window() || !page->isEffectivelyVisible())
        return nullptr;
    return static_cast<web::WebView*>(page.get());
}

bool DesktopInput::typeText(const std::string& text)
{
    if (editFocusedText([&](auto& input) { input.insertText(text); }))
        return true;
    auto* page = tappedPage();
    return page && page->typeText(text);
}

bool DesktopInput::deleteBackward()
{
    if (editFocusedText([](auto& input) { input.deleteBackward(); }))
        return true;
    auto* page = tappedPage();
    return page && page->deleteBackward();
}

bool DesktopInput::pressReturn()
{
    ui::View* focused = focusedView();
    if (!focused) {
        auto* page = tappedPage();
        return page && page->pressReturn();
    }
    if (auto* field = dynamic_cast<ui::TextField*>(focused)) {
        // The field's own answer may take it off the screen.
        const auto keep = field->shared_from_this();
        field->pressReturn();
    }
    dismissKeyboard();
    return true;
}

bool DesktopInput::dismissKeyboard()
{
    ui::View* focused = focusedView();
    if (!focused)
        return false;
    focused->resignFirstResponder();
    return true;
}

} // namespace platform::host
