#include "platform/ui/Label.h"

#include "platform/core/Utf16.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/PangoTextFrame.h"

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

void Label::setText(std::string text)
{
    m_content.setText(std::move(text));
    m_displayed.reset();
}

void Label::setAttributedText(AttributedString text)
{
    m_content.setAttributedText(std::move(text));
    m_displayed.reset();
}

void Label::setFont(graphics::Font font)
{
    m_font = std::move(font);
    m_displayed.reset();
}

void Label::setTextColor(Color color)
{
    m_textColor = color;
    m_displayed.reset();
}

const AttributedString& Label::displayedText() const
{
    if (!m_displayed)
        m_displayed = m_content.displayed(m_font, m_textColor);
    return *m_displayed;
}

const graphics::PangoTextFrame& Label::laidOut(Size maxSize) const
{
    return m_layouts.frame(displayedText(), layoutOptions(maxSize));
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
    return laidOut(size).size();
}

Rect Label::textRect() const
{
    const Rect area = bounds();
    const double height = laidOut(area.size).size().height;
    return { area.x(), area.y() + (area.height() - height) / 2, area.width(), height };
}

int Label::visibleLineCount() const
{
    return text().empty() ? 0 : laidOut(bounds().size).visibleLineCount();
}

bool Label::isTextTruncated() const
{
    return !text().empty() && laidOut(bounds().size).isTruncated();
}

std::optional<Point> Label::linkPointShowing(const std::string& shown) const
{
    const auto& attributed = m_content.attributedText();
    if (!m_onLinkTap || !attributed || shown.empty())
        return std::nullopt;
    const auto& frame = laidOut(bounds().size);
    const Rect area = textRect();
    const Point origin = convertPointToView({ area.x(), area.y() }, nullptr);
    for (const auto& run : attributed->runs()) {
        if (!run.attributes.link || core::Utf16::substring(attributed->text(), run.range.location, run.range.length) != shown)
            continue;
        // The middle of a character that lies whole on one line and that a touch there finds.
        for (std::size_t index = run.range.location; index < run.range.end(); ++index) {
            const Rect before = frame.caretRect(index);
            const Rect after = frame.caretRect(index + 1);
            if (before.y() != after.y() || after.x() <= before.x())
                continue;
            const Point inText { (before.x() + after.x()) / 2, before.midY() };
            if (frame.characterIndexAt(inText) == index && attributed->linkAt(index) == run.attributes.link)
                return Point { origin.x + inText.x, origin.y + inText.y };
        }
    }
    return std::nullopt;
}

bool Label::handleTap(const Touch& touch)
{
    if (!m_onLinkTap || !m_content.attributedText())
        return false;
    const Rect area = textRect();
    const Point origin = convertPointToView({ area.x(), area.y() }, nullptr);
    const Point inText { touch.locationInWindow.x - origin.x, touch.locationInWindow.y - origin.y };
    const auto index = laidOut(bounds().size).characterIndexAt(inText);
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
    // A label not laid out yet (no width or no height) shows nothing, as a zero-sized one does.
    if (text().empty() || bounds().isEmpty())
        return;
    canvas.drawText(laidOut(bounds().size), textRect().origin);
}

std::optional<Rect> Label::contentDrawingBounds() const
{
    if (text().empty() || bounds().isEmpty())
        return Rect {};
    return laidOut(bounds().size).drawnBounds(textRect().origin);
}

} // namespace platform::ui
