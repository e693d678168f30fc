#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/TextEditor.h"

#include <cstddef>
#include <string>

namespace platform::ui {

// What a keyboard and a pointer do to text a person edits: the one face that text fields and text
// views show to a host's keys, so that keys need not know which of them has the focus. Main thread
// only.
class TextInput {
public:
    enum class LineMove { up, down };

    virtual ~TextInput() = default;

    // Typing: in place of the selection, where the caret stands.
    virtual void insertText(const std::string& typed) = 0;
    virtual void deleteBackward() = 0;
    virtual void deleteForward() = 0;
    // The return key: a field's own answer to it; a line break in a text view.
    virtual void pressReturn() = 0;

    // The caret and selection, and the keys and pointer that move them.
    virtual const TextEditor& editor() const = 0;
    graphics::TextRange selectedRange() const { return editor().selection(); }
    virtual void moveCaret(TextEditor::Move move, bool extendSelection) = 0;
    // Up and down a line; on a field's one line, to its start and end.
    virtual void moveCaretByLine(LineMove move, bool extendSelection) = 0;
    virtual void selectAll() = 0;
    // The caret at the window point a finger or pointer put down; with `extendSelection`, the
    // selection from the caret to there.
    virtual void placeCaretAt(graphics::Point pointInWindow, bool extendSelection) = 0;
    // Copy, cut and paste through the general pasteboard, as far as the input allows; each answers
    // whether it did anything.
    virtual bool copy() = 0;
    virtual bool cut() = 0;
    virtual bool paste() = 0;
    // An input method's composition, shown at the caret; typing the committed text ends it.
    virtual void setMarkedText(std::string marked, std::size_t caretInMarked) = 0;
    virtual void unmarkText() = 0;

    // Whether it takes typing now (a field enabled, a text view editable); it takes the focus as a
    // tap does, answering whether it has it.
    virtual bool acceptsTyping() const = 0;
    virtual bool beginEditing() = 0;
    // Whether the blinking caret shows now; where it stands, in window points.
    virtual bool isCaretShown() const = 0;
    virtual graphics::Rect caretRectInWindow() const = 0;
};

} // namespace platform::ui
