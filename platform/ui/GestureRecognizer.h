#pragma once

#include <functional>
#include <memory>

namespace platform::ui {

class View;

// Turns touches on a view into an action. The window offers each touch to the recognizers of the
// touched view and its ancestors before the views themselves (as the phone does), asking
// `shouldReceiveTouch` first. Recognizers of one kind live in their own classes.
class GestureRecognizer {
public:
    using Action = std::function<void(GestureRecognizer&)>;
    // Asked with the deepest view under the touch; a false answer lets the touch go on.
    using ShouldReceiveTouch = std::function<bool(View& touchedView)>;

    explicit GestureRecognizer(Action action)
        : m_action(std::move(action))
    {
    }
    virtual ~GestureRecognizer() = default;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setShouldReceiveTouch(ShouldReceiveTouch check) { m_shouldReceive = std::move(check); }

    // The view it is attached to.
    View* view() const { return m_view; }
    void setView(View* view) { m_view = view; }

    bool acceptsTouchOn(View& touchedView) const { return m_enabled && (!m_shouldReceive || m_shouldReceive(touchedView)); }
    void fire() { if (auto action = m_action) action(*this); }

private:
    Action m_action;
    ShouldReceiveTouch m_shouldReceive;
    View* m_view { nullptr };
    bool m_enabled { true };
};

} // namespace platform::ui
