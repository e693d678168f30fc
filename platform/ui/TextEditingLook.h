#pragma once

namespace platform::ui {

// How every text input draws its editing: the caret, the selection over the text, and the line under
// text still being composed by an input method. One look for fields and views alike.
struct TextEditingLook {
    static constexpr double caretWidth = 2;
    // The selection is the input's tint at this opacity, the text showing through.
    static constexpr double selectionAlpha = 0.25;
    static constexpr double compositionUnderline = 1;
};

} // namespace platform::ui
