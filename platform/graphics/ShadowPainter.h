#pragma once

#include "platform/graphics/Drawing.h"
#include "platform/graphics/Geometry.h"

#include <functional>

typedef struct _cairo cairo_t;

namespace platform::graphics {

// Paints soft drop shadows. The shape is drawn into an alpha mask at the target's pixel density,
// blurred with three box passes (close to a Gaussian whose deviation is half the blur radius, as
// the phone's layer shadows look), and painted in the shadow's colour at its offset.
class ShadowPainter {
public:
    ShadowPainter() = delete;

    // `drawShape` draws the shape in the user space of `context` with an opaque source already set;
    // `bounds` holds the shape. The context's clip applies to the result.
    static void paint(cairo_t* context, const Rect& bounds, const Shadow& shadow,
        const std::function<void(cairo_t*)>& drawShape);
    // The same for a rounded rectangle filling `bounds`. The blurred masks of the shapes drawn
    // lately are kept (a screen draws the same cards' shadows frame after frame), so the shape is
    // drawn and blurred again only when its size, corners, blur or density change.
    static void paintRoundedRect(cairo_t* context, const Rect& bounds, double radius, CornerMask corners, const Shadow& shadow,
        const std::function<void(cairo_t*)>& drawShape);
};

} // namespace platform::graphics
