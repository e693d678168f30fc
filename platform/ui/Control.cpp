#include "platform/ui/Control.h"

namespace platform::ui {

ControlState Control::state() const
{
    if (!m_enabled)
        return ControlState::disabled;
    if (m_highlighted)
        return ControlState::highlighted;
    if (m_selected)
        return ControlState::selected;
    return ControlState::normal;
}

bool Control::handleTap(const Touch&)
{
    if (!m_enabled)
        return false;
    sendTouchUpInside();
    return true;
}

void Control::run(const std::vector<Action>& actions)
{
    // An action may add actions or release the control; run the list as it stood.
    const auto copy = actions;
    for (const auto& action : copy) {
        if (action)
            action();
    }
}

void Control::sendTouchUpInside()
{
    auto keep = weak_from_this().lock();
    run(m_touchUpInside);
}

void Control::sendValueChanged()
{
    auto keep = weak_from_this().lock();
    run(m_valueChanged);
}

std::string Control::describeState() const
{
    std::string text;
    if (!m_enabled)
        text += " disabled";
    if (m_selected)
        text += " selected";
    return text;
}

} // namespace platform::ui
