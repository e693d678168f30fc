#pragma once

#include "platform/graphics/Bitmap.h"

#include <cmath>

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

} // namespace platform::testing
