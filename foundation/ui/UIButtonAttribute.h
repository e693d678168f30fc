#pragma once

#include "platform/graphics/Color.h"

#include <string>

namespace platform::ui {
class Button;
}

// One-call setters for buttons. Font sizes, radii and border widths are whole points.
void buttonTitle(platform::ui::Button& button, const std::string& title, int fontSize, platform::graphics::Color color);
void buttonTitle(platform::ui::Button& button, const std::string& title, int fontSize, platform::graphics::Color color,
    const std::string& fontName);
// The second colour is the selected state's title colour.
void buttonTitle(platform::ui::Button& button, const std::string& title, int fontSize, platform::graphics::Color color,
    platform::graphics::Color selectedColor);
// Bundle images by name for the normal and selected states; images do not dim while pressed. A button
// not named yet takes the normal image's name, by which tours and tests find an image-only button.
void buttonNormalImg(platform::ui::Button& button, const std::string& normalImage, const std::string& selectedImage);
void buttonRadiusPT(platform::ui::Button& button, int radius);
void buttonRadiusPT(platform::ui::Button& button, int radius, platform::graphics::Color borderColor, int borderWidth);
// Rounded but not clipped, so the shadow (2 across, 5 down, 0.5 opaque, radius 5) stays visible.
void buttonRadiusPT(platform::ui::Button& button, int radius, platform::graphics::Color background,
    platform::graphics::Color shadowColor);
