#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Geometry.h"

#include <optional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace platform::graphics {

// Lays out text with Pango. Measuring, drawing and hit-testing use the same layout, so what is
// measured is what is drawn. Results are exact fractions of a point (multiples of 1/1024), not
// rounded: a caller that needs whole points or pixels rounds up itself. They are the same on every
// run and every machine with the same fonts installed.
//
// Lines wrap at the maximum width (by word, a word too long for a line by character; `charWrap` by
// character; `clip` wraps as `wordWrap`). The visible lines are the first that fit both the line
// limit and the maximum height, at least one. When lines are hidden, the truncating modes put an
// ellipsis into the last visible line (head, middle or tail); the others just leave the rest out.
//
// Each paragraph (the text up to and including a line break) takes the line spacing of its first
// character's paragraph style: it is added below each of the paragraph's lines, except below the
// last line of the text. The paragraph style of the text's first character applies to the whole text
// for the rest: its first-line indent, and its alignment and line-break mode where they differ from
// the defaults (natural, word wrap); otherwise those of the options apply. Kerning spreads its extra
// space evenly around each character (none at the ends of a line).
//
// Any thread may call these; each thread lays out with its own fixed Pango context.
class TextLayout {
public:
    struct Options {
        // Zero width wraps nowhere; zero height never stops.
        Size maxSize;
        // 0 = as many lines as fit.
        int numberOfLines { 0 };
        LineBreakMode lineBreakMode { LineBreakMode::wordWrap };
        TextAlignment alignment { TextAlignment::natural };

        bool operator==(const Options&) const = default;
    };

    // Loading the machine's font configuration and opening a font's face take tens of milliseconds
    // at the first text laid out. A program calls this as it starts, on the thread that will draw
    // its first text, with the fonts of that text: that work then runs on a thread of its own
    // meanwhile. Other fonts load when first used, as without preparing.
    static void prepareFonts(const std::vector<Font>& fonts);
    // Waits until what prepareFonts() started is done: a program that ends soon after it started
    // must not tear down the font libraries under that thread's feet. At once when nothing runs.
    static void finishPreparingFonts();

    // The bounding size of the visible lines: the widest line and the bottom of the last one. Zero for
    // empty text.
    static Size measure(const AttributedString& text, const Options& options);
    static Size measure(const std::string& text, const Font& font, const Options& options);

    // Draws into `rect`, laid out with `rect.size` as the maximum size (the options' maxSize is not
    // used), top-aligned and aligned across the rect's width; the caller centres vertically as a
    // label does. An empty rect draws nothing.
    static void draw(cairo_t* context, const AttributedString& text, const Rect& rect, const Options& options);

    // The UTF-16 index of the character at `point`, for text drawn into a rect of `options.maxSize`
    // with `point` relative to its top-left; nothing outside the visible text. Used to find tapped
    // links.
    static std::optional<std::size_t> characterIndexAt(const AttributedString& text, const Options& options, Point point);

    // For editing, in text laid out within `options.maxSize`, relative to its top-left: where the
    // caret stands before UTF-16 index `index` (a rectangle of no width, as tall as its line; an
    // empty text's caret is as tall as a line of its font), and the caret position nearest to
    // `point`, wherever the point lies.
    static Rect caretRect(const AttributedString& text, const Options& options, std::size_t index);
    static std::size_t caretIndexAt(const AttributedString& text, const Options& options, Point point);
};

} // namespace platform::graphics
