#pragma once

#include "foundation/ui/JOVToolClass.h"

// Shorthands for screens laid out from the design's tables, where sizes are design pixels and
// colours hex texts. Main thread only: the pixel rule reads the device's screen width at each call.
namespace design {

inline platform::graphics::Color hex(const char* text)
{
    return JOVToolClass::getColorWithHexString(text, 1);
}

// A width or horizontal offset in design pixels, in points.
inline double w(int px)
{
    return JOVToolClass::weightWithPX(px);
}

// A height or vertical offset in design pixels, in points.
inline double h(int px)
{
    return JOVToolClass::heightWithPX(px);
}

// Font sizes, corner radii and border widths are whole points: the converted value truncated.
inline int whole(double points)
{
    return static_cast<int>(points);
}

// A font size in design pixels, as the one-call setters take it: whole points.
inline int fontPt(int px)
{
    return whole(JOVToolClass::sizeWithPX(px));
}

} // namespace design
