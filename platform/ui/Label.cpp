#include "platform/ui/Label.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>

namespace platform::ui {

using graphics::AttributedString;
using graphics::TextLayout;

Label::Label(Rect frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

void Label::setOnLinkTap(std::function<void(const std::string&)> handler)
{
    m_onLinkTap = std::move(handler);
    if (m_onLinkTap)
        setUserInteractionEnabled(true);
}

AttributedString Label::displayedText() const
{
    return m_content.displayed(m_font, m_textColor);
}

TextLayout::Options Label::layoutOptions(Size maxSize) const
{
    TextLayout::Options options;
    options.maxSize = maxSize;
    options.numberOfLines = m_lines;
    options.lineBreakMode = m_lineBreak;
    options.alignment = m_alignment;
    return options;
}

Size Label::sizeThatFits(Size size) const
{
    if (text().empty())
        return { 0, 0 };
    return TextLayout::measure(displayedText(), layoutOptions(size));
}

Rect Label::textRect() const
{
    const Rect area = bounds();
    const Size used = TextLayout::measure(displayedText(), layoutOptions(area.size));
    const double height = std::min(used.height, area.height());
    return { area.x(), area.y() + (area.height() - height) / 2, area.width(), height };
}

bool Label::handleTap(const Touch& touch)
{
    if (!m_onLinkTap || !m_content.attributedText())
        return false;
    const Rect area = textRect();
    const Point origin = convertPointToView({ area.x(), area.y() }, nullptr);
    const Point inText { touch.locationInWindow.x - origin.x, touch.locationInWindow.y - origin.y };
    const auto index = TextLayout::characterIndexAt(displayedText(), layoutOptions(area.size), inText);
    if (!index)
        return false;
    const auto link = m_content.attributedText()->linkAt(*index);
    if (!link)
        return false;
    auto handler = m_onLinkTap;
    handler(*link);
    return true;
}

void Label::drawContent(graphics::Canvas& canvas) const
{
    if (text().empty())
        return;
    const Rect area = textRect();
    canvas.drawText(displayedText(), area, layoutOptions(area.size));
}

} // namespace platform::ui
