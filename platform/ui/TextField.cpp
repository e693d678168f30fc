#include "platform/ui/TextField.h"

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
using graphics::TextAttributes;
using graphics::TextLayout;
using graphics::TextRange;

namespace {

constexpr double clearButtonSize = 19;
constexpr double clearButtonMargin = 6;
constexpr double clearCrossInset = 6;
constexpr double clearCrossWidth = 1.5;
// How strongly a selection tints the text's background.

// One line of text that never wraps.
TextLayout::Options unwrapped()
{
    TextLayout::Options options;
    options.numberOfLines = 1;
    options.lineBreakMode = graphics::LineBreakMode::clip;
    return options;
}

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

TextField::~TextField() = default;

void TextField::setText(std::string text)
{
    m_text = std::move(text);
    m_editor.resetTo(m_text);
    caretMoved();
}

bool TextField::apply(const TextEditor::Edit& edit)
{
    auto keep = weak_from_this().lock();
    if (m_shouldChange && !m_shouldChange(edit.range, edit.replacement))
        return false;
    const std::size_t begin = Utf16::byteOffset(m_text, edit.range.location);
    const std::size_t end = Utf16::byteOffset(m_text, edit.range.end());
    m_text = m_text.substr(0, begin) + edit.replacement + m_text.substr(end);
    m_editor.didApply(edit);
    caretMoved();
    if (m_onChanged)
        m_onChanged();
    return true;
}

void TextField::insertText(const std::string& typed)
{
    if (typed == "\n") {
        pressReturn();
        return;
    }
    m_editor.unmark();
    if (!apply(m_editor.insertion(typed)))
        caretMoved();
}

void TextField::deleteBackward()
{
    if (m_editor.isComposing())
        return;
    if (const auto edit = m_editor.backwardDeletion(m_text))
        apply(*edit);
}

void TextField::deleteForward()
{
    if (m_editor.isComposing())
        return;
    if (const auto edit = m_editor.forwardDeletion(m_text))
        apply(*edit);
}

void TextField::clearText()
{
    if (m_text.empty())
        return;
    m_editor.unmark();
    apply({ { 0, Utf16::length(m_text) }, "" });
}

void TextField::pressReturn()
{
    if (m_shouldReturn)
        m_shouldReturn();
}

void TextField::moveCaret(TextEditor::Move move, bool extendSelection)
{
    if (m_editor.isComposing())
        return;
    m_editor.move(m_text, move, extendSelection);
    caretMoved();
}

void TextField::moveCaretByLine(LineMove move, bool extendSelection)
{
    moveCaret(move == LineMove::up ? TextEditor::Move::toStart : TextEditor::Move::toEnd, extendSelection);
}

void TextField::selectAll()
{
    m_editor.unmark();
    m_editor.selectAll(m_text);
    caretMoved();
}

bool TextField::copy()
{
    if (m_refusesEditMenu || m_secure || !m_editor.hasSelection())
        return false;
    core::Pasteboard::current().setString(m_editor.selectedText(m_text));
    return true;
}

bool TextField::cut()
{
    if (!copy())
        return false;
    apply(m_editor.insertion(""));
    return true;
}

bool TextField::paste()
{
    const auto pasted = core::Pasteboard::current().string();
    if (m_refusesEditMenu || !pasted || pasted->empty())
        return false;
    // One line: line breaks come in as spaces.
    std::string line = *pasted;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::erase(line, '\r');
    m_editor.unmark();
    apply(m_editor.insertion(line));
    return true;
}

void TextField::setMarkedText(std::string marked, std::size_t caretInMarked)
{
    m_editor.setMarkedText(std::move(marked), caretInMarked);
    caretMoved();
}

void TextField::unmarkText()
{
    m_editor.unmark();
    caretMoved();
}

bool TextField::beginEditing()
{
    if (!isEnabled())
        return false;
    if (isFirstResponder())
        return true;
    if (m_shouldBegin && !m_shouldBegin())
        return false;
    return becomeFirstResponder();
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
    if (beginEditing())
        placeCaretAt(touch.locationInWindow, false);
    return true;
}

void TextField::didBecomeFirstResponder()
{
    caretMoved();
    if (m_onBegin)
        m_onBegin();
}

void TextField::didResignFirstResponder()
{
    m_blink.stop();
    m_editor.unmark();
    // Without the focus the field shows its start.
    m_scroll = 0;
    if (m_onEnd)
        m_onEnd();
}

bool TextField::isCaretShown() const
{
    return isFirstResponder() && m_blink.isOn() && !m_editor.hasSelection();
}

std::string TextField::visibleText() const
{
    if (m_text.empty())
        return m_placeholder;
    return m_secure ? bullets(Utf16::length(m_text)) : m_text;
}

graphics::AttributedString TextField::shownText() const
{
    TextAttributes attributes;
    attributes.font = m_font;
    attributes.color = m_textColor;
    const std::string& text = m_secure ? bullets(Utf16::length(m_text)) : m_text;
    return AttributedString(m_editor.displayed(text), attributes);
}

Rect TextField::textRect() const
{
    Rect area = bounds().inset(m_textInsets);
    if (isClearButtonShown())
        area.size.width -= clearButtonSize + clearButtonMargin;
    return area;
}

TextField::Line TextField::line() const
{
    Line made { shownText(), 0, true, unwrapped(), 0 };
    const Rect area = textRect();
    made.width = TextLayout::measure(made.text, made.options).width;
    made.fits = made.width <= area.width();
    made.left = area.x();
    if (made.fits) {
        made.options.maxSize = { area.width(), 0 };
        made.options.alignment = m_alignment;
    } else {
        made.left -= m_scroll;
    }
    return made;
}

Rect TextField::caretRectInText(const Line& shown) const
{
    const Rect caret = TextLayout::caretRect(shown.text, shown.options, m_editor.displayedCaret());
    const double height = caret.height();
    return { shown.left + caret.x(), textRect().midY() - height / 2, caretWidth, height };
}

Rect TextField::caretRectInWindow() const
{
    return convertRectToView(caretRectInText(line()), nullptr);
}

void TextField::caretMoved()
{
    m_blink.restart(isFirstResponder());
    keepCaretInSight();
}

void TextField::keepCaretInSight()
{
    if (!isFirstResponder()) {
        m_scroll = 0;
        return;
    }
    const Line shown = line();
    if (shown.fits) {
        m_scroll = 0;
        return;
    }
    const double width = textRect().width();
    const double caret = TextLayout::caretRect(shown.text, shown.options, m_editor.displayedCaret()).x();
    if (caret < m_scroll)
        m_scroll = caret;
    if (caret + caretWidth > m_scroll + width)
        m_scroll = caret + caretWidth - width;
    // Text deleted at the end comes back in from the right rather than leaving room there.
    m_scroll = std::clamp(m_scroll, 0.0, std::max(0.0, shown.width + caretWidth - width));
}

void TextField::layoutSubviews()
{
    Control::layoutSubviews();
    keepCaretInSight();
}

void TextField::placeCaretAt(Point pointInWindow, bool extendSelection)
{
    m_editor.unmark();
    const Line shown = line();
    const Window* host = window();
    const Point local = host ? host->convertPointToView(pointInWindow, this) : pointInWindow;
    const std::size_t index
        = shown.text.text().empty() ? 0 : TextLayout::caretIndexAt(shown.text, shown.options, { local.x - shown.left, 1 });
    m_editor.placeCaret(m_text, index, extendSelection);
    caretMoved();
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
    const bool editing = isFirstResponder();
    const Line shown = line();
    canvas.save();
    canvas.clipToRect(area);
    if (shown.text.text().empty()) {
        if (!m_placeholder.empty()) {
            TextAttributes attributes;
            attributes.font = m_placeholderFont.value_or(m_font);
            attributes.color = m_placeholderColor;
            const AttributedString placeholder(m_placeholder, attributes);
            auto options = unwrapped();
            options.alignment = m_alignment;
            options.maxSize = { area.width(), 0 };
            const Size used = TextLayout::measure(placeholder, options);
            canvas.drawText(placeholder, { area.x(), area.midY() - used.height / 2, area.width(), used.height }, options);
        }
    } else {
        // Wide enough for the whole line when it scrolls, so that nothing wraps.
        auto options = shown.options;
        Rect rect { shown.left, 0, shown.fits ? area.width() : shown.width + caretWidth, 0 };
        options.maxSize = { rect.width(), 0 };
        const double height = TextLayout::measure(shown.text, options).height;
        rect.origin.y = area.midY() - height / 2;
        rect.size.height = height;
        const auto xAt = [&](std::size_t index) { return rect.x() + TextLayout::caretRect(shown.text, options, index).x(); };
        if (editing && m_editor.hasSelection()) {
            const graphics::TextRange selected = m_editor.selection();
            const double from = xAt(selected.location);
            const double to = xAt(selected.end());
            canvas.fillRect({ std::min(from, to), rect.y(), std::abs(to - from), height }, m_tintColor.withAlpha(TextEditingLook::selectionAlpha));
        }
        canvas.drawText(shown.text, rect, options);
        if (editing && m_editor.isComposing()) {
            const graphics::TextRange marked = m_editor.markedRange();
            const double y = rect.maxY() - TextEditingLook::compositionUnderline;
            canvas.strokeLine({ xAt(marked.location), y }, { xAt(marked.end()), y }, m_textColor, TextEditingLook::compositionUnderline);
        }
    }
    if (isCaretShown()) {
        const Rect caret = caretRectInText(shown);
        canvas.fillRect({ caret.x() - caretWidth / 2, caret.y(), caretWidth, caret.height() }, m_tintColor);
    }
    canvas.restore();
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
