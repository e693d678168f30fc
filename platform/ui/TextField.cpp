#include "platform/ui/TextField.h"

#include "platform/core/Utf16.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextLayout.h"

#include <algorithm>

namespace platform::ui {

using core::Utf16;

using graphics::AttributedString;
using graphics::TextAttributes;
using graphics::TextLayout;
using graphics::TextRange;

namespace {

constexpr double clearButtonSize = 19;
constexpr double clearButtonMargin = 6;
constexpr double clearCrossInset = 6;
constexpr double clearCrossWidth = 1.5;

std::string bullets(std::size_t count)
{
    std::string dots;
    for (std::size_t i = 0; i < count; ++i)
        dots += "\xE2\x80\xA2";
    return dots;
}

} // namespace

TextField::TextField(Rect frame)
    : Control(frame)
{
}

void TextField::replace(TextRange range, const std::string& replacement)
{
    auto keep = weak_from_this().lock();
    if (m_shouldChange && !m_shouldChange(range, replacement))
        return;
    const std::size_t begin = Utf16::byteOffset(m_text, range.location);
    const std::size_t end = Utf16::byteOffset(m_text, range.end());
    m_text = m_text.substr(0, begin) + replacement + m_text.substr(end);
    if (m_onChanged)
        m_onChanged();
}

void TextField::insertText(const std::string& typed)
{
    if (typed == "\n") {
        pressReturn();
        return;
    }
    replace({ Utf16::length(m_text), 0 }, typed);
}

void TextField::deleteBackward()
{
    if (m_text.empty())
        return;
    const std::size_t units = Utf16::length(m_text);
    // The last character whole: a surrogate pair goes as one.
    const std::size_t start = Utf16::unitOffset(m_text, Utf16::byteOffset(m_text, units - 1));
    replace({ start, units - start }, "");
}

void TextField::clearText()
{
    if (m_text.empty())
        return;
    replace({ 0, Utf16::length(m_text) }, "");
}

void TextField::pressReturn()
{
    if (m_shouldReturn)
        m_shouldReturn();
}

bool TextField::isClearButtonShown() const
{
    if (m_text.empty())
        return false;
    switch (m_clearMode) {
    case TextFieldViewMode::never:
        return false;
    case TextFieldViewMode::whileEditing:
        return isFirstResponder();
    case TextFieldViewMode::unlessEditing:
        return !isFirstResponder();
    case TextFieldViewMode::always:
        return true;
    }
    return false;
}

bool TextField::handleTap(const Touch& touch)
{
    if (!isEnabled())
        return false;
    if (isClearButtonShown()) {
        const Point origin = convertPointToView({ bounds().maxX() - clearButtonSize - clearButtonMargin, bounds().y() }, nullptr);
        if (touch.locationInWindow.x >= origin.x) {
            clearText();
            return true;
        }
    }
    if (!isFirstResponder() && (!m_shouldBegin || m_shouldBegin()))
        becomeFirstResponder();
    return true;
}

void TextField::didBecomeFirstResponder()
{
    if (m_onBegin)
        m_onBegin();
}

void TextField::didResignFirstResponder()
{
    if (m_onEnd)
        m_onEnd();
}

std::string TextField::visibleText() const
{
    if (m_text.empty())
        return m_placeholder;
    return m_secure ? bullets(Utf16::length(m_text)) : m_text;
}

Rect TextField::textRect() const
{
    Rect area = bounds().inset(m_textInsets);
    if (isClearButtonShown())
        area.size.width -= clearButtonSize + clearButtonMargin;
    return area;
}

void TextField::drawContent(graphics::Canvas& canvas) const
{
    const Rect area = textRect();
    if (isClearButtonShown()) {
        const Rect button { bounds().maxX() - clearButtonSize - clearButtonMargin, bounds().midY() - clearButtonSize / 2,
            clearButtonSize, clearButtonSize };
        canvas.fillRoundedRect(button, clearButtonSize / 2, graphics::CornerMask::all(), Color::fromRGB(0xb3b3b3));
        // The white cross that tells the grey disc is for clearing.
        const Rect cross = button.inset({ clearCrossInset, clearCrossInset, clearCrossInset, clearCrossInset });
        canvas.strokeLine({ cross.minX(), cross.minY() }, { cross.maxX(), cross.maxY() }, Color::fromRGB(0xffffff), clearCrossWidth);
        canvas.strokeLine({ cross.minX(), cross.maxY() }, { cross.maxX(), cross.minY() }, Color::fromRGB(0xffffff), clearCrossWidth);
    }
    TextAttributes attributes;
    std::string shown;
    if (m_text.empty()) {
        shown = m_placeholder;
        attributes.font = m_placeholderFont.value_or(m_font);
        attributes.color = m_placeholderColor;
    } else {
        shown = m_secure ? bullets(Utf16::length(m_text)) : m_text;
        attributes.font = m_font;
        attributes.color = m_textColor;
    }
    if (shown.empty())
        return;
    const AttributedString text(shown, attributes);
    TextLayout::Options options;
    options.numberOfLines = 1;
    options.lineBreakMode = graphics::LineBreakMode::clip;
    options.alignment = m_alignment;
    options.maxSize = { area.width(), 0 };
    const Size used = TextLayout::measure(text, options);
    canvas.drawText(text, { area.x(), area.midY() - used.height / 2, area.width(), used.height }, options);
}

std::string TextField::describe() const
{
    std::string line = View::describe() + describeState();
    if (m_text.empty() && !m_placeholder.empty())
        line += " (placeholder)";
    if (isFirstResponder())
        line += " editing";
    return line;
}

} // namespace platform::ui
