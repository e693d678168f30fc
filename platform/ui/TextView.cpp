#include "platform/ui/TextView.h"

#include "platform/core/Utf16.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextLayout.h"

namespace platform::ui {

using core::Utf16;

using graphics::AttributedString;
using graphics::TextLayout;

TextView::TextView(Rect frame)
    : ScrollView(frame)
{
}

void TextView::layoutSubviews()
{
    const double width = bounds().width();
    setContentSize({ width, sizeThatFits({ width, 0 }).height });
    ScrollView::layoutSubviews();
}

void TextView::insertText(const std::string& typed)
{
    if (!m_editable)
        return;
    auto keep = weak_from_this().lock();
    if (m_shouldChange && !m_shouldChange({ Utf16::length(text()), 0 }, typed))
        return;
    setText(text() + typed);
    if (m_onChange)
        m_onChange();
}

void TextView::deleteBackward()
{
    if (!m_editable || text().empty())
        return;
    auto keep = weak_from_this().lock();
    const std::string current = text();
    const std::size_t units = Utf16::length(current);
    const std::size_t startByte = Utf16::byteOffset(current, units - 1);
    const std::size_t start = Utf16::unitOffset(current, startByte);
    if (m_shouldChange && !m_shouldChange({ start, units - start }, ""))
        return;
    setText(current.substr(0, startByte));
    if (m_onChange)
        m_onChange();
}

bool TextView::handleTap(const Touch&)
{
    if (!m_editable)
        return false;
    becomeFirstResponder();
    return true;
}

AttributedString TextView::displayedText() const
{
    return m_content.displayed(m_font, m_textColor);
}

EdgeInsets TextView::textInsets() const
{
    return { m_inset.top, m_inset.left + m_linePadding, m_inset.bottom, m_inset.right + m_linePadding };
}

Size TextView::sizeThatFits(Size size) const
{
    const EdgeInsets insets = textInsets();
    TextLayout::Options options;
    options.maxSize = { size.width > 0 ? size.width - insets.left - insets.right : 0, 0 };
    options.numberOfLines = 0;
    options.alignment = m_alignment;
    const Size used = TextLayout::measure(displayedText(), options);
    return { size.width > 0 ? size.width : used.width + insets.left + insets.right, used.height + insets.top + insets.bottom };
}

void TextView::drawContent(graphics::Canvas& canvas) const
{
    if (text().empty())
        return;
    // The canvas stands at the view's top left; the text moves up as the content scrolls.
    const Point offset = contentOffset();
    const Rect area = Rect { { -offset.x, -offset.y }, bounds().size }.inset(textInsets());
    TextLayout::Options options;
    options.maxSize = { area.width(), 0 };
    options.numberOfLines = 0;
    options.alignment = m_alignment;
    canvas.drawText(displayedText(), area, options);
}

} // namespace platform::ui
