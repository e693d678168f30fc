#include "platform/ui/Switch.h"

#include "platform/graphics/Canvas.h"

namespace platform::ui {

Switch::Switch(Rect frame)
    : Control(frame)
{
}

bool Switch::handleTap(const Touch&)
{
    if (!isEnabled())
        return false;
    m_on = !m_on;
    sendValueChanged();
    return true;
}

void Switch::drawContent(graphics::Canvas& canvas) const
{
    const Rect track = bounds();
    const double radius = track.height() / 2;
    canvas.fillRoundedRect(track, radius, graphics::CornerMask::all(), m_on ? m_onTint : Color::fromRGB(0xe9e9eb));
    const double knob = track.height() - 4;
    const Rect thumb { m_on ? track.maxX() - knob - 2 : track.x() + 2, track.y() + 2, knob, knob };
    canvas.fillRoundedRect(thumb, knob / 2, graphics::CornerMask::all(), Color::white());
}

std::string Switch::describe() const
{
    return View::describe() + (m_on ? " on" : " off") + describeState();
}

} // namespace platform::ui
