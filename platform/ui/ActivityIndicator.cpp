#include "platform/ui/ActivityIndicator.h"

#include "platform/graphics/Canvas.h"

#include <cmath>
#include <numbers>

namespace platform::ui {

ActivityIndicator::ActivityIndicator(Rect frame)
    : View(frame)
{
    setHidden(true);
}

void ActivityIndicator::startAnimating()
{
    m_animating = true;
    setHidden(false);
}

void ActivityIndicator::stopAnimating()
{
    m_animating = false;
    if (m_hidesWhenStopped)
        setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    setHidden(hides && !m_animating);
}

void ActivityIndicator::drawContent(graphics::Canvas& canvas) const
{
    drawWheel(canvas, bounds(), m_color);
}

void ActivityIndicator::drawWheel(graphics::Canvas& canvas, Rect area, Color color)
{
    // Eight spokes fading round the wheel: a still picture of the spinner.
    const double radius = std::min(area.width(), area.height()) / 2;
    const double spoke = radius / 4;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * std::numbers::pi / 4;
        const double x = area.midX() + std::cos(angle) * (radius - spoke);
        const double y = area.midY() + std::sin(angle) * (radius - spoke);
        canvas.fillRoundedRect({ x - spoke / 2, y - spoke / 2, spoke, spoke }, spoke / 2, graphics::CornerMask::all(),
            color.withAlpha(0.25 + 0.75 * i / 7.0));
    }
}

std::string ActivityIndicator::describe() const
{
    return View::describe() + (m_animating ? " animating" : "");
}

} // namespace platform::ui
