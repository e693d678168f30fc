#include "platform/ui/PageControl.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>

namespace platform::ui {

namespace {

constexpr double dotSize = 7;
constexpr double dotSpacing = 9;

} // namespace

PageControl::PageControl(Rect frame)
    : Control(frame)
{
}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = std::max(0, pages);
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
}

void PageControl::setCurrentPage(int page)
{
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
}

Size PageControl::sizeThatFits(Size) const
{
    return { m_pages * dotSize + std::max(0, m_pages - 1) * dotSpacing, 26 };
}

bool PageControl::handleTap(const Touch& touch)
{
    if (!isEnabled() || m_pages == 0)
        return false;
    const double middle = convertPointToView({ bounds().midX(), 0 }, nullptr).x;
    const int next = std::clamp(m_current + (touch.locationInWindow.x >= middle ? 1 : -1), 0, m_pages - 1);
    if (next != m_current) {
        m_current = next;
        sendValueChanged();
    }
    return true;
}

void PageControl::drawContent(graphics::Canvas& canvas) const
{
    if (m_pages == 0 || (m_pages == 1 && m_hidesForSinglePage))
        return;
    const Size used = sizeThatFits({});
    double x = bounds().midX() - used.width / 2;
    const double y = bounds().midY() - dotSize / 2;
    for (int page = 0; page < m_pages; ++page) {
        canvas.fillRoundedRect({ x, y, dotSize, dotSize }, dotSize / 2, graphics::CornerMask::all(),
            page == m_current ? m_currentTint : m_tint);
        x += dotSize + dotSpacing;
    }
}

std::string PageControl::describe() const
{
    return View::describe() + " page " + std::to_string(m_current + 1) + "/" + std::to_string(m_pages);
}

} // namespace platform::ui
