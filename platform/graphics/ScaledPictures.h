#pragma once

#include "platform/graphics/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform::graphics {

class Image;

// Copies of pictures scaled to the device pixels they are drawn on, so that a picture shown smaller
// or larger than its pixels is filtered once rather than in every frame. The copies are kept with
// the picture's pixels (as data of its surface) and go with them; each picture keeps the copies of
// its last two sizes, made when it is drawn at a size for the second time. Main thread only, as
// drawing is.
class ScaledPictures {
public:
    ScaledPictures() = delete;

    // A new reference to a copy of `image` at the pixels that `size` points cover under the
    // context's transform and its target's scale, or null where drawing the picture itself serves
    // as well: it has those pixels already, the transform turns or mirrors it, or the copy would be
    // larger than a few screens.
    static cairo_surface_t* copyFor(const Image& image, cairo_t* context, Size size);
};

} // namespace platform::graphics
