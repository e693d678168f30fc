#pragma once

#include "platform/graphics/AttributedString.h"

#include <cstddef>
#include <optional>
#include <string>

namespace platform::ui {

// The editing state of a text input over its text: the caret and the selection (in UTF-16 units, as
// the phone counts), and the input method's composition, which shows at the caret but is not part of
// the text until it is committed. It works out what keys ask for; the input applies each edit when its
// checks allow it and then tells the editor. A character is never split: the caret moves over a
// surrogate pair or a multi-byte UTF-8 sequence whole. Main thread only.
class TextEditor {
public:
    enum class Move { backward, forward, toStart, toEnd };
    // A change to make: the range of the text it replaces and what replaces it.
    struct Edit {
        graphics::TextRange range;
        std::string replacement;
    };

    // The selection from its anchor to the caret, in order; empty when only the caret stands.
    graphics::TextRange selection() const;
    std::size_t caret() const { return m_caret; }
    bool hasSelection() const { return m_caret != m_anchor; }

    // The text was set in code: the caret goes to its end and the composition ends.
    void resetTo(const std::string& text);
    // The caret at `units`, or, with `extend`, the selection from the anchor to there.
    void placeCaret(const std::string& text, std::size_t units, bool extend);
    void move(const std::string& text, Move move, bool extend);
    void selectAll(const std::string& text);
    std::string selectedText(const std::string& text) const;

    // Typing `typed` replaces the selection (or goes in at the caret).
    Edit insertion(const std::string& typed) const;
    // What the delete keys take: the selection, else the character before or after the caret;
    // nothing at the text's start or end.
    std::optional<Edit> backwardDeletion(const std::string& text) const;
    std::optional<Edit> forwardDeletion(const std::string& text) const;
    // After an edit was made: the caret stands after what went in.
    void didApply(const Edit& edit);

    // The input method's composition, with its own caret in UTF-16 units of it.
    const std::string& markedText() const { return m_marked; }
    bool isComposing() const { return !m_marked.empty(); }
    void setMarkedText(std::string marked, std::size_t caretInMarked);
    void unmark();
    // The text as shown: the composition in place of the selection.
    std::string displayed(const std::string& text) const;
    // Where the composition lies in the displayed text, and where the caret shows in it.
    graphics::TextRange markedRange() const;
    std::size_t displayedCaret() const;

    // The start of the character before `units`, and the end of the one after it.
    static std::size_t previousBoundary(const std::string& text, std::size_t units);
    static std::size_t nextBoundary(const std::string& text, std::size_t units);

private:
    std::size_t m_anchor { 0 };
    std::size_t m_caret { 0 };
    std::string m_marked;
    std::size_t m_markedCaret { 0 };
};

} // namespace platform::ui
