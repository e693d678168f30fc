#pragma once

#include "platform/graphics/Color.h"

#include <string>

namespace platform::ui {
class Label;
}

// One-call setters for labels. Font sizes, radii and border widths are whole points; callers that
// compute them in design pixels drop the fraction.
void labelText(platform::ui::Label& label, const std::string& text, platform::graphics::Color color);
void labelText(platform::ui::Label& label, const std::string& text, platform::graphics::Color color, int fontSize);
void labelText(platform::ui::Label& label, const std::string& text, platform::graphics::Color color, int fontSize,
    const std::string& fontName);
void labelText(platform::ui::Label& label, const std::string& text, int fontSize);
// Rounded and clipped.
void labelRadiusPT(platform::ui::Label& label, int radius);
void labelRadiusPT(platform::ui::Label& label, int radius, platform::graphics::Color borderColor, int borderWidth);
// Spreads the label's present text across `width` by letter spacing, the last character flush with
// the right edge. A text of fewer than two characters stays as it is. The label wants a little room
// beyond `width` (half a gap is enough): lines break as if the last character had spacing after it.
void changeAlignmentRightandLeftWithW(platform::ui::Label& label, double width);
