/*
 * Answers each measuring, drawing or hit-testing call from a temporary PangoTextFrame, so no
 * layout outlives its call; TextFrameCache is the way to keep one.
 */
#include "platform/graphics/TextLayout.h"

#include "platform/graphics/PangoTextFrame.h"

namespace platform::graphics {

void TextLayout::prepareFonts(const std::vector<Font>& fonts) { PangoTextFrame::prepareContext(fonts); }

void TextLayout::finishPreparingFonts() { PangoTextFrame::finishPreparingContext(); }

Size TextLayout::measure(const AttributedString& text, const Options& options)
{
    return PangoTextFrame(text, options).size();
}

Size TextLayout::measure(const std::string& text, const Font& font, const Options& options)
{
    TextAttributes base;
    base.font = font;
    return measure(AttributedString(text, base), options);
}

void TextLayout::draw(cairo_t* context, const AttributedString& text, const Rect& rect, const Options& options)
{
    // Must come before the layout, where a zero width or height means no limit rather than no
    // room.
    if (rect.isEmpty())
        return;
    // Only a copy is changed: options 200 wide with a rect 120 wide wrap at 120.
    auto drawn = options;
    drawn.maxSize = rect.size;
    PangoTextFrame(text, drawn).draw(context, rect.origin);
}

// The point goes on unchanged, so callers first subtract the origin they drew at.
std::optional<std::size_t> TextLayout::characterIndexAt(const AttributedString& text, const Options& options, Point point)
{
    return PangoTextFrame(text, options).characterIndexAt(point);
}

Rect TextLayout::caretRect(const AttributedString& text, const Options& options, std::size_t index)
{
    return PangoTextFrame(text, options).caretRect(index);
}

std::size_t TextLayout::caretIndexAt(const AttributedString& text, const Options& options, Point point)
{
    return PangoTextFrame(text, options).caretIndexAt(point);
}

} // namespace platform::graphics
