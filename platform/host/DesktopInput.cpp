/*
 * Turns pointer and key acts into calls on the driver's current window and its first responder,
 * both looked up afresh for each act rather than kept. A press, its moves and its release form one
 * gesture: it begins as a touch or a selection, and a touch may become a selection on the way,
 * never the reverse while the pressed input lives. Key acts pass through editFocusedText, and a
 * few fall back on the page remembered by the last tap. Between acts only weak references to views
 * are held, so a view may go at any time.
 */
#include "platform/host/DesktopInput.h"

#include "platform/host/WindowDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TouchTracker.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::host {

using graphics::Point;
using ui::TextEditor;

DesktopInput::DesktopInput(WindowDriver& driver)
    : m_driver(driver)
{
}

// The hit view need not be the input itself: a view nested inside it counts too. Layout runs
// first, so that the hit test works on current frames.
ui::View* DesktopInput::focusedInputAt(Point point) const
{
    const auto window = m_driver.window();
    ui::View* focused = focusedView();
    if (!window || !focused || !dynamic_cast<ui::TextInput*>(focused))
        return nullptr;
    window->layoutPass();
    ui::View* hit = window->hitTest(point);
    return hit && (hit == focused || hit->isDescendantOf(*focused)) ? focused : nullptr;
}

void DesktopInput::press(Point point, double seconds, bool extendSelection)
{
    const auto window = m_driver.window();
    if (!window)
        return;
    m_pressed = true;
    m_pressPoint = point;
    m_selectionStarted = false;
    m_selecting.reset();
    if (ui::View* input = focusedInputAt(point)) {
        // Remembering the input is what lets later moves turn into a selection. A press elsewhere
        // leaves this empty, and its moves go to the window as touches.
        m_selecting = input->weak_from_this();
        if (extendSelection) {
            editFocusedText([&](auto& text) { text.placeCaretAt(point, true); });
            // No touch was begun in the window here, so the flag must be set: release then returns
            // before it would send a touchUp without a touchDown.
            m_selectionStarted = true;
            return;
        }
    }
    window->touchDown(point, seconds);
}

bool DesktopInput::move(Point point, double seconds)
{
    if (!m_pressed)
        return false;
    const auto window = m_driver.window();
    if (!window)
        return false;
    if (!m_selecting.expired()) {
        // A drag across the focused input selects its text rather than moving what holds it.
        if (!m_selectionStarted && std::hypot(point.x - m_pressPoint.x, point.y - m_pressPoint.y) > selectionSlopPoints) {
            // The window was given a touchDown at the press. It is cancelled before the text is
            // touched, so that the same drag does not also scroll or tap. The caret then goes to
            // the press point, which anchors the selection that the next step extends to the
            // pointer.
            window->touchCancelled();
            editFocusedText([&](auto& text) { text.placeCaretAt(m_pressPoint, false); });
            m_selectionStarted = true;
        }
        if (m_selectionStarted) {
            editFocusedText([&](auto& text) { text.placeCaretAt(point, true); });
            return true;
        }
    }
    window->touchMoved(point, seconds);
    return window->isTouching();
}

bool DesktopInput::release(Point point, double seconds, int clicks)
{
    if (!m_pressed)
        return false;
    m_pressed = false;
    // The gesture's state is cleared before anything can return, so the next press starts afresh.
    // A selection ends here: its touch was cancelled or never begun, and the window gets no
    // touchUp.
    const bool selected = m_selectionStarted;
    m_selectionStarted = false;
    m_selecting.reset();
    if (selected)
        return true;
    const auto window = m_driver.window();
    if (!window)
        return false;
    // A click on a web page gives it the keys.
    if (std::hypot(point.x - m_pressPoint.x, point.y - m_pressPoint.y) <= ui::TouchTracker::tapSlop) {
        m_tappedPage.reset();
        for (auto* view = window->hitTest(m_pressPoint); view; view = view->superview()) {
            if (dynamic_cast<web::WebView*>(view)) {
                m_tappedPage = view->weak_from_this();
                break;
            }
        }
    }
    return window->touchUp(point, seconds, std::max(1, clicks));
}

bool DesktopInput::wheel(Point point, double notchesRight, double notchesUp)
{
    const auto window = m_driver.window();
    if (!window)
        return false;
    // Turned up, the wheel shows what lies above: the content's offset goes down.
    return window->sendWheel(point, { notchesRight * wheelNotchPoints, -notchesUp * wheelNotchPoints });
}

ui::View* DesktopInput::focusedView() const
{
    const auto window = m_driver.window();
    return window ? window->firstResponder() : nullptr;
}

// The answer tells that an input had the focus, not that the act changed anything; what `act`
// returns is dropped. Callers that need its result, such as copy, carry it out through a captured
// variable.
template<typename Act>
bool DesktopInput::editFocusedText(Act act) const
{
    ui::View* focused = focusedView();
    auto* input = dynamic_cast<ui::TextInput*>(focused);
    if (!input)
        return false;
    // The input's own answer may take it off the screen.
    const auto keep = focused->shared_from_this();
    act(*input);
    return true;
}

// The returned pointer owns nothing, as the lock ends with this call, so callers use it at once.
// The static cast holds because release stores a view only after a dynamic cast to WebView
// succeeded.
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

bool DesktopInput::compose(const std::string& text, std::size_t caret)
{
    return editFocusedText([&](auto& input) {
        if (text.empty())
            input.unmarkText();
        else
            input.setMarkedText(text, caret);
    });
}

bool DesktopInput::deleteBackward()
{
    if (editFocusedText([](auto& input) { input.deleteBackward(); }))
        return true;
    auto* page = tappedPage();
    return page && page->deleteBackward();
}

bool DesktopInput::deleteForward()
{
    return editFocusedText([](auto& input) { input.deleteForward(); });
}

bool DesktopInput::moveCaret(CaretMove move, bool extendSelection)
{
    return editFocusedText([&](ui::TextInput& input) {
        switch (move) {
        case CaretMove::left:
            return input.moveCaret(TextEditor::Move::backward, extendSelection);
        case CaretMove::right:
            return input.moveCaret(TextEditor::Move::forward, extendSelection);
        case CaretMove::home:
            return input.moveCaret(TextEditor::Move::toStart, extendSelection);
        case CaretMove::end:
            return input.moveCaret(TextEditor::Move::toEnd, extendSelection);
        case CaretMove::up:
            return input.moveCaretByLine(ui::TextInput::LineMove::up, extendSelection);
        case CaretMove::down:
            return input.moveCaretByLine(ui::TextInput::LineMove::down, extendSelection);
        }
    });
}

bool DesktopInput::selectAll()
{
    return editFocusedText([](auto& input) { input.selectAll(); });
}

bool DesktopInput::copy()
{
    bool copied = false;
    editFocusedText([&](auto& input) { copied = input.copy(); });
    return copied;
}

bool DesktopInput::cut()
{
    bool cut = false;
    editFocusedText([&](auto& input) { cut = input.cut(); });
    return cut;
}

bool DesktopInput::paste()
{
    bool pasted = false;
    editFocusedText([&](auto& input) { pasted = input.paste(); });
    return pasted;
}

bool DesktopInput::pressReturn()
{
    if (editFocusedText([](auto& input) { input.pressReturn(); }))
        return true;
    auto* page = tappedPage();
    return page && page->pressReturn();
}

bool DesktopInput::focusNextField(bool backwards)
{
    const auto window = m_driver.window();
    if (!window)
        return false;
    window->layoutPass();
    // The fields a finger could reach now, in reading order.
    std::vector<ui::View*> fields;
    for (ui::View* view : m_driver.walk(window.get(), true)) {
        const auto* input = dynamic_cast<ui::TextInput*>(view);
        if (!input || !input->acceptsTyping())
            continue;
        // The test point is the middle of the part inside the window, so a half-scrolled field
        // still counts, while one wholly outside or covered at that point is passed over.
        const ui::Rect shown = view->frameInWindow().intersection(window->bounds());
        ui::View* hit = shown.isEmpty() ? nullptr : window->hitTest({ shown.midX(), shown.midY() });
        if (hit && (hit == view || hit->isDescendantOf(*view)))
            fields.push_back(view);
    }
    if (fields.empty())
        return false;
    std::stable_sort(fields.begin(), fields.end(), [](ui::View* a, ui::View* b) {
        const ui::Rect first = a->frameInWindow();
        const ui::Rect second = b->frameInWindow();
        if (std::abs(first.minY() - second.minY()) >= 1)
            return first.minY() < second.minY();
        return first.minX() < second.minX();
    });
    const auto current = std::find(fields.begin(), fields.end(), focusedView());
    std::size_t next = 0;
    // When the focus is on none of these fields, Tab starts at the first and Shift+Tab at the
    // last.
    if (current == fields.end())
        next = backwards ? fields.size() - 1 : 0;
    else {
        const std::size_t at = static_cast<std::size_t>(current - fields.begin());
        // Both directions wrap round. Of three fields, forward from index 2 gives 3 % 3 = 0, and
        // backwards from 0 gives (0 + 3 - 1) % 3 = 2; adding the size first keeps the unsigned
        // index from going below zero.
        next = backwards ? (at + fields.size() - 1) % fields.size() : (at + 1) % fields.size();
    }
    ui::View* target = fields[next];
    const auto keep = target->shared_from_this();
    return dynamic_cast<ui::TextInput*>(target)->beginEditing();
}

bool DesktopInput::dismissKeyboard()
{
    ui::View* focused = focusedView();
    if (!focused)
        return false;
    focused->resignFirstResponder();
    return true;
}

bool DesktopInput::escape()
{
    // A panel's field is part of its question: Escape answers the panel, as a desktop's dialog closes
    // from its field.
    for (const ui::View* each = focusedView(); each; each = each->superview()) {
        if (dynamic_cast<const ui::AlertController*>(each->viewController()))
            return goBack();
    }
    // dismissKeyboard answers true whenever something had the focus, so a single Escape never both
    // drops the focus and goes back.
    return dismissKeyboard() || goBack();
}

bool DesktopInput::goBack()
{
    return m_driver.goBack().ok;
}

std::optional<graphics::Rect> DesktopInput::caretRect() const
{
    if (const auto* input = dynamic_cast<const ui::TextInput*>(focusedView()))
        return input->caretRectInWindow();
    return std::nullopt;
}

} // namespace platform::host
