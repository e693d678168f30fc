#pragma once

#include "platform/graphics/Color.h"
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
void roundAndClip(platform::ui::View& view, int radius, platform::graphics::Color borderColor, int borderWidth);
