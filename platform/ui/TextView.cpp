#include "platform/ui/TextView.h"

#include "platform/core/Pasteboard.h"
#include "platform/core/Utf16.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/TextEditingLook.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace platform::ui {

using core::Utf16;

using graphics::AttributedString;
using graphics::TextLayout;

TextView::TextView(Rect frame)
    : ScrollView(frame)
{
}

TextView::~TextView() = default;

void TextView::setText(std::string text)
{
    m_content.setText(std::move(text));
    m_editor.resetTo(this->text());
    setNeedsLayout();
    caretMoved();
}

void TextView::setAttributedText(graphics::AttributedString text)
{
    m_content.setAttributedText(std::move(text));
    m_editor.resetTo(this->text());
    setNeedsLayout();
    caretMoved();
}

void TextView::layoutSubviews()
{
    const double width = bounds().width();
    setContentSize({ width, sizeThatFits({ width, 0 }).height });
    ScrollView::layoutSubviews();
}

bool TextView::apply(const TextEditor::Edit& edit)
{
    if (!m_editable)
        return false;
    auto keep = weak_from_this().lock();
    if (m_shouldChange && !m_shouldChange(edit.range, edit.replacement))
        return false;
    const std::string current = text();
    const std::size_t begin = Utf16::byteOffset(current, edit.range.location);
    const std::size_t end = Utf16::byteOffset(current, edit.range.end());
    m_content.setText(current.substr(0, begin) + edit.replacement + current.substr(end));
    setNeedsLayout();
    m_editor.didApply(edit);
    caretMoved();
    if (m_onChange)
        m_onChange();
    return true;
}

void TextView::insertText(const std::string& typed)
{
    if (!m_editable)
        return;
    m_editor.unmark();
    if (!apply(m_editor.insertion(typed)))
        caretMoved();
}

void TextView::deleteBackward()
{
    if (!m_editable || m_editor.isComposing())
        return;
    if (const auto edit = m_editor.backwardDeletion(text()))
        apply(*edit);
}

void TextView::deleteForward()
{
    if (!m_editable || m_editor.isComposing())
        return;
    if (const auto edit = m_editor.forwardDeletion(text()))
        apply(*edit);
}

void TextView::moveCaret(TextEditor::Move move, bool extendSelection)
{
    if (m_editor.isComposing())
        return;
    m_editor.move(text(), move, extendSelection);
    caretMoved();
}

void TextView::moveCaretByLine(LineMove move, bool extendSelection)
{
    if (m_editor.isComposing())
        return;
    // The caret position straight above or below the caret, half a line beyond its line.
    const Rect caret = caretRectInContent();
    const Rect frame = textRect();
    const double y = move == LineMove::up ? caret.minY() - caret.height() / 2 : caret.maxY() + caret.height() / 2;
    std::size_t index = 0;
    if (y < frame.minY())
        index = 0;
    else if (!text().empty())
        index = TextLayout::caretIndexAt(displayedText(), textOptions(), { caret.x() - frame.x(), y - frame.y() });
    if (y > frame.minY() + TextLayout::measure(displayedText(), textOptions()).height)
        index = Utf16::length(text());
    m_editor.placeCaret(text(), index, extendSelection);
    caretMoved();
}

void TextView::selectAll()
{
    m_editor.unmark();
    m_editor.selectAll(text());
    caretMoved();
}

void TextView::placeCaretAt(Point pointInWindow, bool extendSelection)
{
    m_editor.unmark();
    const Window* host = window();
    const Point local = host ? host->convertPointToView(pointInWindow, this) : pointInWindow;
    const Rect frame = textRect();
    const std::size_t index
        = text().empty() ? 0 : TextLayout::caretIndexAt(displayedText(), textOptions(), { local.x - frame.x(), local.y - frame.y() });
    m_editor.placeCaret(text(), index, extendSelection);
    caretMoved();
}

bool TextView::copy()
{
    if (!m_selectable || !m_editor.hasSelection())
        return false;
    core::Pasteboard::current().setString(m_editor.selectedText(text()));
    return true;
}

bool TextView::cut()
{
    if (!m_editable || !copy())
        return false;
    apply(m_editor.insertion(""));
    return true;
}

bool TextView::paste()
{
    const auto pasted = core::Pasteboard::current().string();
    if (!m_editable || !pasted || pasted->empty())
        return false;
    m_editor.unmark();
    apply(m_editor.insertion(*pasted));
    return true;
}

void TextView::setMarkedText(std::string marked, std::size_t caretInMarked)
{
    if (!m_editable)
        return;
    m_editor.setMarkedText(std::move(marked), caretInMarked);
    caretMoved();
}

void TextView::unmarkText()
{
    m_editor.unmark();
    caretMoved();
}

bool TextView::beginEditing()
{
    return m_editable && (isFirstResponder() || becomeFirstResponder());
}

bool TextView::handleTap(const Touch& touch)
{
    if (!m_editable)
        return false;
    if (beginEditing())
        placeCaretAt(touch.locationInWindow, false);
    return true;
}

void TextView::didBecomeFirstResponder()
{
    caretMoved();
}

void TextView::didResignFirstResponder()
{
    m_blink.stop();
    m_editor.unmark();
}

bool TextView::isCaretShown() const
{
    return isFirstResponder() && m_blink.isOn() && !m_editor.hasSelection();
}

AttributedString TextView::displayedText() const
{
    if (!m_editor.isComposing())
        return m_content.displayed(m_font, m_textColor);
    graphics::TextAttributes base;
    base.font = m_font;
    base.color = m_textColor;
    return AttributedString(m_editor.displayed(text()), base);
}

TextLayout::Options TextView::textOptions() const
{
    TextLayout::Options options;
    options.maxSize = { textRect().width(), 0 };
    options.numberOfLines = 0;
    options.alignment = m_alignment;
    return options;
}

Rect TextView::caretRectInContent() const
{
    const Rect frame = textRect();
    graphics::TextAttributes base;
    base.font = m_font;
    const AttributedString shown = text().empty() && !m_editor.isComposing() ? AttributedString("", base) : displayedText();
    const Rect caret = TextLayout::caretRect(shown, textOptions(), m_editor.displayedCaret());
    return { frame.x() + caret.x(), frame.y() + caret.y(), caretWidth, caret.height() };
}

Rect TextView::caretRectInWindow() const
{
    return convertRectToView(caretRectInContent(), nullptr);
}

void TextView::caretMoved()
{
    m_blink.restart(isFirstResponder());
    if (!isFirstResponder())
        return;
    // The content as tall as the text is now, and the caret's line in sight.
    const double width = bounds().width();
    setContentSize({ width, sizeThatFits({ width, 0 }).height });
    const Rect caret = caretRectInContent();
    Point offset = contentOffset();
    const double height = bounds().height();
    if (caret.minY() - m_inset.top < offset.y)
        offset.y = caret.minY() - m_inset.top;
    if (caret.maxY() + m_inset.bottom > offset.y + height)
        offset.y = caret.maxY() + m_inset.bottom - height;
    offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
    if (offset != contentOffset())
        setContentOffset(offset);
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
    // The canvas stands at the view's top left; the text moves up as the content scrolls.
    const Point offset = contentOffset();
    canvas.save();
    canvas.translate(-offset.x, -offset.y);
    const Rect frame = textRect();
    const auto options = textOptions();
    const bool editing = isFirstResponder();
    const AttributedString shown = displayedText();
    const auto caretAt = [&](std::size_t index) {
        const Rect caret = TextLayout::caretRect(shown, options, index);
        return Rect { frame.x() + caret.x(), frame.y() + caret.y(), 0, caret.height() };
    };
    if (editing && m_editor.hasSelection() && !text().empty()) {
        // Line by line: from the start to the line's end, whole lines, then to the end.
        const graphics::TextRange selected = m_editor.selection();
        const Rect from = caretAt(selected.location);
        const Rect to = caretAt(selected.end());
        const Color tint = Color::fromRGB(0x007aff).withAlpha(TextEditingLook::selectionAlpha);
        if (from.y() == to.y()) {
            canvas.fillRect({ from.x(), from.y(), to.x() - from.x(), from.height() }, tint);
        } else {
            canvas.fillRect({ from.x(), from.y(), frame.maxX() - from.x(), from.height() }, tint);
            canvas.fillRect({ frame.x(), from.maxY(), frame.width(), to.y() - from.maxY() }, tint);
            canvas.fillRect({ frame.x(), to.y(), to.x() - frame.x(), to.height() }, tint);
        }
    }
    if (!shown.text().empty())
        canvas.drawText(shown, frame, options);
    if (editing && m_editor.isComposing()) {
        const graphics::TextRange marked = m_editor.markedRange();
        const Rect from = caretAt(marked.location);
        const Rect to = caretAt(marked.end());
        if (from.y() == to.y())
            canvas.strokeLine({ from.x(), from.maxY() }, { to.x(), to.maxY() }, m_textColor, TextEditingLook::compositionUnderline);
    }
    if (isCaretShown()) {
        const Rect caret = caretRectInContent();
        canvas.fillRect({ caret.x() - caretWidth / 2, caret.y(), caretWidth, caret.height() }, Color::fromRGB(0x007aff));
    }
    canvas.restore();
}

} // namespace platform::ui
