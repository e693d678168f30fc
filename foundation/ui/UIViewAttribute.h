#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/Geometry.h"

namespace platform::ui {
class View;
}

// One-call setters for views. Radii and border widths are whole points.
void viewRadiusPT(platform::ui::View& view, int radius, platform::graphics::Color background);
void viewRadiusPT(platform::ui::View& view, int radius, platform::graphics::Color borderColor, int borderWidth,
    platform::graphics::Color background);
// Rounded but not clipped, so the shadow (all round, 0.68 opaque, radius 3) stays visible.
void viewRadiusPT(platform::ui::View& view, int radius, platform::graphics::Color background,
    platform::graphics::Color shadowColor);

// What the radius setters of every family share: rounded and clipped, or rounded with a shadow that
// stays visible because nothing clips it.
void roundWithShadow(platform::ui::View& view, int radius, platform::graphics::Color background,
    platform::graphics::Color shadowColor, platform::graphics::Size offset, double opacity, double blur);
void roundAndClip(platform::ui::View& view, int radius);
// Only the given corners rounded, by `radius` points as the design's shape masks cut them, and
// clipped: the top of a card that goes on below, the bottom of one that ended above.
void roundCorners(platform::ui::View& view, double radius, platform::graphics::CornerMask corners);
void roundAndClip(platform::ui::View& view, int radius, platform::graphics::Color borderColor, int borderWidth);
