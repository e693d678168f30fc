#pragma once

#include "platform/core/UniqueDescriptor.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>

namespace platform::graphics {

class Canvas;
class Image;

// A picture drawn by one process into memory that it hands to another by a descriptor: the drawing
// side lets go of the pixels once the picture is sent, and the receiving side draws from them in
// place, so the picture's pixels are held once, by whoever shows it.
class SharedPicture {
public:
    // Where the pixels are and how they lie: ARGB32, `stride` bytes a row.
    struct Layout {
        int width { 0 };
        int height { 0 };
        int stride { 0 };
        double scale { 1 };
    };

    // Draws a picture of `size` points at `scale` through `paint` (given a canvas in points, all clear)
    // into shared memory: `reuse` when it holds a picture of that size (its pixels are drawn over),
    // else new memory. An empty descriptor when the size is empty, memory is short or `paint`
    // answers false.
    static core::UniqueDescriptor draw(Size size, double scale, const std::function<bool(Canvas&)>& paint, Layout& layout,
        core::UniqueDescriptor reuse = {});

    // A copy of `image` in shared memory, `reuse` or new as above; an empty descriptor when memory is
    // short.
    static core::UniqueDescriptor copy(const Image& image, Layout& layout, core::UniqueDescriptor reuse = {});

    // The picture in the shared memory of `descriptor`, drawn from in place; null when the memory does
    // not hold a picture of that layout. `released` runs once the image is gone and its memory no
    // longer mapped here, when the sender may draw into it again.
    static std::shared_ptr<Image> open(const core::UniqueDescriptor& descriptor, const Layout& layout,
        std::function<void()> released = {});
};

} // namespace platform::graphics
