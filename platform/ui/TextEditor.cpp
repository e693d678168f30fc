#include "platform/ui/TextEditor.h"

#include "platform/core/Utf16.h"

#include <algorithm>

namespace platform::ui {

using core::Utf16;
using graphics::TextRange;

namespace {

bool continues(const std::string& text, std::size_t byte)
{
    return byte < text.size() && (static_cast<unsigned char>(text[byte]) & 0xC0) == 0x80;
}

} // namespace

std::size_t TextEditor::previousBoundary(const std::string& text, std::size_t units)
{
    std::size_t byte = Utf16::byteOffset(text, units);
    if (byte == 0)
        return 0;
    do
        --byte;
    while (byte > 0 && continues(text, byte));
    return Utf16::unitOffset(text, byte);
}

std::size_t TextEditor::nextBoundary(const std::string& text, std::size_t units)
{
    std::size_t byte = Utf16::byteOffset(text, units);
    if (byte >= text.size())
        return Utf16::length(text);
    do
        ++byte;
    while (continues(text, byte));
    return Utf16::unitOffset(text, byte);
}

TextRange TextEditor::selection() const
{
    const std::size_t start = std::min(m_anchor, m_caret);
    return { start, std::max(m_anchor, m_caret) - start };
}

void TextEditor::resetTo(const std::string& text)
{
    m_caret = m_anchor = Utf16::length(text);
    unmark();
}

void TextEditor::placeCaret(const std::string& text, std::size_t units, bool extend)
{
    // On a character's boundary: inside a pair it goes to the pair's start.
    m_caret = Utf16::unitOffset(text, Utf16::byteOffset(text, units));
    if (!extend)
        m_anchor = m_caret;
    else
        m_anchor = std::min(m_anchor, Utf16::length(text));
}

void TextEditor::move(const std::string& text, Move move, bool extend)
{
    std::size_t to = std::min(m_caret, Utf16::length(text));
    switch (move) {
    case Move::backward:
        // A selection collapses to its start; only then does the caret go back a character.
        if (hasSelection() && !extend)
            to = selection().location;
        else
            to = previousBoundary(text, to);
        break;
    case Move::forward:
        if (hasSelection() && !extend)
            to = selection().end();
        else
            to = nextBoundary(text, to);
        break;
    case Move::toStart:
        to = 0;
        break;
    case Move::toEnd:
        to = Utf16::length(text);
        break;
    }
    placeCaret(text, to, extend);
}

void TextEditor::selectAll(const std::string& text)
{
    m_anchor = 0;
    m_caret = Utf16::length(text);
}

std::string TextEditor::selectedText(const std::string& text) const
{
    const TextRange range = selection();
    return Utf16::substring(text, range.location, range.length);
}

TextEditor::Edit TextEditor::insertion(const std::string& typed) const
{
    return { selection(), typed };
}

std::optional<TextEditor::Edit> TextEditor::backwardDeletion(const std::string& text) const
{
    if (hasSelection())
        return Edit { selection(), "" };
    const std::size_t caret = std::min(m_caret, Utf16::length(text));
    if (caret == 0)
        return std::nullopt;
    const std::size_t start = previousBoundary(text, caret);
    return Edit { { start, caret - start }, "" };
}

std::optional<TextEditor::Edit> TextEditor::forwardDeletion(const std::string& text) const
{
    if (hasSelection())
        return Edit { selection(), "" };
    const std::size_t caret = std::min(m_caret, Utf16::length(text));
    const std::size_t end = nextBoundary(text, caret);
    if (end == caret)
        return std::nullopt;
    return Edit { { caret, end - caret }, "" };
}

void TextEditor::didApply(const Edit& edit)
{
    m_caret = m_anchor = edit.range.location + Utf16::length(edit.replacement);
}

void TextEditor::setMarkedText(std::string marked, std::size_t caretInMarked)
{
    m_marked = std::move(marked);
    m_markedCaret = std::min(caretInMarked, Utf16::length(m_marked));
}

void TextEditor::unmark()
{
    m_marked.clear();
    m_markedCaret = 0;
}

std::string TextEditor::displayed(const std::string& text) const
{
    if (m_marked.empty())
        return text;
    const TextRange range = selection();
    return text.substr(0, Utf16::byteOffset(text, range.location)) + m_marked + text.substr(Utf16::byteOffset(text, range.end()));
}

TextRange TextEditor::markedRange() const
{
    return { selection().location, Utf16::length(m_marked) };
}

std::size_t TextEditor::displayedCaret() const
{
    return m_marked.empty() ? m_caret : selection().location + m_markedCaret;
}

} // namespace platform::ui
