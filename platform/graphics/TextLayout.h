#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Geometry.h"

#include <optional>

typedef struct _cairo cairo_t;

namespace platform::graphics {

// Lays out text with Pango. Measuring and drawing use the same layout, so what is measured is what
// is drawn. Deterministic for a given font set.
class TextLayout {
public:
    struct Options {
        // Zero width wraps nowhere; zero height never stops.
        Size maxSize;
        // 0 = as many lines as fit.
        int numberOfLines { 0 };
        LineBreakMode lineBreakMode { LineBreakMode::wordWrap };
        TextAlignment alignment { TextAlignment::natural };
    };

    // The bounding size of the laid-out text (rounded up to whole points is the caller's choice).
    static Size measure(const AttributedString& text, const Options& options);
    static Size measure(const std::string& text, const Font& font, const Options& options);

    // Draws into `rect` (top-aligned; the caller centres vertically as a label does).
    static void draw(cairo_t* context, const AttributedString& text, const Rect& rect, const Options& options);

    // The UTF-16 index of the character at `point` (relative to the text's top-left), if any; used to
    // find tapped links.
    static std::optional<std::size_t> characterIndexAt(const AttributedString& text, const Options& options, Point point);
};

} // namespace platform::graphics
