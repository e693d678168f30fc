#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/TextLayout.h"

#include <optional>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace platform::graphics {

// Text laid out by Pango within a maximum size: the one layout behind TextLayout's measuring, drawing
// and hit-testing, so the three agree. Sizes are exact (Pango units of 1/1024 point), not rounded.
//
// The lines are wrapped at the width; the visible lines are the first ones that fit both the line
// limit and the height (always at least one). When lines are hidden and the mode truncates, Pango
// lays out the text again with an ellipsis on the last visible line. Fonts come from a fixed Pango
// context per thread (72 dpi, absolute sizes, no metric hinting, unrounded glyph positions, one
// language), so results do not depend on the machine's display or locale.
//
// Lines are stacked here rather than by Pango. Pango knows only one spacing for a whole layout; here
// each line is followed by the spacing of its own paragraph, so a text may space its paragraphs
// apart differently (a heading's line, then a body's lines). And Pango makes a line as tall as the
// tallest font that draws a glyph in it, so Chinese in a Latin face would take the CJK fallback's
// taller line and two lines would no longer fit where two lines of the face fit, as the phone has
// them. A line here is as tall as the fonts the text asks for (the tallest of them, each with its
// own ascent and descent); glyphs of a fallback font sit on that line's baseline.
class PangoTextFrame {
public:
    // Starts making the calling thread's context on a thread of its own, with `fonts` loaded into it
    // (see TextLayout::prepareFonts); the calling thread's first frame takes it, waiting for what is
    // left of the work. Nothing when the thread has its context already.
    static void prepareContext(const std::vector<Font>& fonts);
    // Waits until the context that prepareContext() makes is made, leaving it for its thread.
    static void finishPreparingContext();

    // `text` must outlive the frame.
    PangoTextFrame(const AttributedString& text, const TextLayout::Options& options);
    ~PangoTextFrame();
    PangoTextFrame(const PangoTextFrame&) = delete;
    PangoTextFrame& operator=(const PangoTextFrame&) = delete;

    // The bounding size of the visible lines; zero for empty text.
    Size size() const { return m_size; }
    int visibleLineCount() const { return m_visibleLines; }
    bool isTruncated() const;

    // Draws the visible lines with their top-left at `origin`, text shadows first.
    void draw(cairo_t* context, Point origin) const;
    // Where draw paints from `origin`: the lines' box, their ink (which may reach past it) and their
    // shadows.
    Rect drawnBounds(Point origin) const;
    // The UTF-16 index of the character under `point` (relative to the top-left), if any.
    std::optional<std::size_t> characterIndexAt(Point point) const;
    // The caret before UTF-16 index `index`, and the caret position nearest to `point` (see TextLayout).
    Rect caretRect(std::size_t index) const;
    std::size_t caretIndexAt(Point point) const;

private:
    // In Pango units. `top`, `baseline` and `bottom` are where the line lies here, stacked by the
    // heights of the text's own fonts and without line spacing; the `pango` ones are where Pango
    // put it (the fallback fonts' heights counted), for asking Pango about the line.
    struct Line {
        int top;
        int baseline;
        int bottom;
        int pangoTop;
        int pangoBaseline;
        int pangoBottom;
        int width;
        bool startsParagraph;
        int startIndex;
    };

    std::vector<Line> lines() const;
    // How far each line moves down for the spacing of the lines above it.
    std::vector<int> lineShifts(const std::vector<Line>& lines) const;
    // The bottom of the line with its shift.
    int shiftedBottom(const std::vector<Line>& lines, std::size_t index) const;
    void fitLines(const TextLayout::Options& options);
    // Puts an ellipsis into the last visible line when the mode truncates.
    void truncate(LineBreakMode mode);
    void drawPass(cairo_t* context, PangoLayout* layout, Point origin) const;
    // Each visible line of `layout` at its baseline, moved down by its shift.
    void showLines(cairo_t* context, PangoLayout* layout, Point origin) const;
    void drawShadow(cairo_t* context, Point origin, const Shadow& shadow) const;
    // The text's distinct shadows.
    std::vector<Shadow> shadows() const;
    // The ink of the visible lines of `layout`, where they are drawn from `origin`.
    Rect inkBounds(PangoLayout* layout, Point origin) const;

    // The line of the visible text nearest to the height `y`, in Pango units.
    std::size_t lineNear(const std::vector<Line>& lines, int y) const;

    const AttributedString& m_text;
    TextLayout::Options m_options;
    PangoLayout* m_layout;
    int m_indent { 0 };
    int m_totalLines { 0 };
    int m_visibleLines { 0 };
    // The lines as finally laid out (truncated where the mode asks).
    std::vector<Line> m_lines;
    std::vector<int> m_shifts;
    Size m_size;
    // drawnBounds from the origin, once asked.
    mutable std::optional<Rect> m_drawnBounds;
};

} // namespace platform::graphics
