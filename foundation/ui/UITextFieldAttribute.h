#pragma once

#include "platform/graphics/Color.h"

#include <string>

namespace platform::ui {
class TextField;
}

// One-call setters for text fields. Font sizes, radii and border widths are whole points.
void textFieldTextColor(platform::ui::TextField& field, platform::graphics::Color color, int fontSize,
    const std::string& placeholder, platform::graphics::Color placeholderColor, int placeholderFontSize);
void textFieldTextColor(platform::ui::TextField& field, platform::graphics::Color color, int fontSize,
    const std::string& placeholder);
void textFieldTextColor(platform::ui::TextField& field, platform::graphics::Color color, const std::string& placeholder);
void textFieldTextFont(platform::ui::TextField& field, int fontSize, const std::string& placeholder);
// The text and placeholder of a field drawn as a filled box stand clear of the box's sides.
void textFieldInsetInBox(platform::ui::TextField& field);
void textFieldRadiusPT(platform::ui::TextField& field, int radius);
void textFieldRadiusPT(platform::ui::TextField& field, int radius, platform::graphics::Color borderColor, int borderWidth);
