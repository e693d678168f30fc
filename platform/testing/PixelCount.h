#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Image.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

namespace platform::testing {

// How many points of `rect` in a rendered bitmap show about `colour` (each channel within
// `tolerance`), sampled at the middle of each point: enough to tell that marks of a colour are drawn
// somewhere, and that none are drawn where they must not be.
inline int pixelsNear(const graphics::Bitmap& bitmap, graphics::Rect rect, graphics::Color colour, double tolerance = 0.2)
{
    int count = 0;
    for (double y = rect.y() + 0.5; y < rect.maxY(); ++y) {
        for (double x = rect.x() + 0.5; x < rect.maxX(); ++x) {
            const graphics::Color pixel = bitmap.pixelAt({ x, y });
            if (std::abs(pixel.red - colour.red) < tolerance && std::abs(pixel.green - colour.green) < tolerance
                && std::abs(pixel.blue - colour.blue) < tolerance)
                ++count;
        }
    }
    return count;
}

// Whether two images of 32-bit pixels hold the same ones: the same picture, perhaps of another frame.
inline bool samePixels(const graphics::Image& one, const graphics::Image& other)
{
    cairo_surface_t* first = one.surface();
    cairo_surface_t* second = other.surface();
    if (one.pixelWidth() != other.pixelWidth() || one.pixelHeight() != other.pixelHeight())
        return false;
    cairo_surface_flush(first);
    cairo_surface_flush(second);
    const auto rowBytes = static_cast<std::size_t>(one.pixelWidth()) * 4;
    for (int row = 0; row < one.pixelHeight(); ++row) {
        const unsigned char* a = cairo_image_surface_get_data(first) + row * cairo_image_surface_get_stride(first);
        const unsigned char* b = cairo_image_surface_get_data(second) + row * cairo_image_surface_get_stride(second);
        if (std::memcmp(a, b, rowBytes) != 0)
            return false;
    }
    return true;
}

} // namespace platform::testing
