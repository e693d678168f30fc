#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <algorithm>
#include <vector>

namespace platform::graphics {

// Which corners of a rectangle are rounded.
struct CornerMask {
    bool topLeft { false };
    bool topRight { false };
    bool bottomLeft { false };
    bool bottomRight { false };

    static constexpr CornerMask all() { return { true, true, true, true }; }
    static constexpr CornerMask none() { return {}; }
    static constexpr CornerMask top() { return { true, true, false, false }; }
    static constexpr CornerMask bottom() { return { false, false, true, true }; }
    static constexpr CornerMask left() { return { true, false, true, false }; }
    static constexpr CornerMask right() { return { false, true, false, true }; }

    bool operator==(const CornerMask&) const = default;
};

// A gradient along a line, as a gradient layer gives it: the points are in unit coordinates of the
// filled rectangle ((0, 0) its top-left, (1, 1) its bottom-right); no locations spreads the colours
// evenly.
struct LinearGradient {
    std::vector<Color> colors;
    std::vector<double> locations;
    Point startPoint { 0.5, 0 };
    Point endPoint { 0.5, 1 };

    bool operator==(const LinearGradient&) const = default;
};

// A drop shadow: the offset in points (positive is right and down), the opacity multiplies the
// colour's alpha, and the radius is the blur radius in points (0 is a sharp copy).
struct Shadow {
    Color color = Color::black();
    Size offset;
    double opacity { 1 };
    double radius { 0 };

    bool operator==(const Shadow&) const = default;
};

// How content of one size is placed in a rectangle of another.
enum class ContentMode { scaleToFill, scaleAspectFit, scaleAspectFill, center };

// Where content of `content` size lands in `bounds` under `mode` (aspect fill overflows the bounds;
// drawing crops it).
inline Rect placedRect(ContentMode mode, Size content, const Rect& bounds)
{
    if (mode == ContentMode::scaleToFill || content.width <= 0 || content.height <= 0)
        return bounds;
    double factor = 1;
    if (mode == ContentMode::scaleAspectFit)
        factor = std::min(bounds.width() / content.width, bounds.height() / content.height);
    else if (mode == ContentMode::scaleAspectFill)
        factor = std::max(bounds.width() / content.width, bounds.height() / content.height);
    const Size placed { content.width * factor, content.height * factor };
    return { bounds.midX() - placed.width / 2, bounds.midY() - placed.height / 2, placed.width, placed.height };
}

} // namespace platform::graphics
