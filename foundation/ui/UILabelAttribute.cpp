#include "foundation/ui/UILabelAttribute.h"

#include "foundation/ui/UIViewAttribute.h"
#include "platform/core/Utf16.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Label.h"

using platform::graphics::Color;
using platform::graphics::Font;

void labelText(platform::ui::Label& label, const std::string& text, Color color)
{
    label.setText(text);
    label.setTextColor(color);
}

void labelText(platform::ui::Label& label, const std::string& text, Color color, int fontSize)
{
    labelText(label, text, color);
    label.setFont(Font::system(fontSize));
}

void labelText(platform::ui::Label& label, const std::string& text, Color color, int fontSize, const std::string& fontName)
{
    labelText(label, text, color);
    label.setFont(Font::named(fontName, fontSize));
}

void labelText(platform::ui::Label& label, const std::string& text, int fontSize)
{
    label.setText(text);
    label.setFont(Font::system(fontSize));
}

void labelRadiusPT(platform::ui::Label& label, int radius)
{
    roundAndClip(label, radius);
}

void labelRadiusPT(platform::ui::Label& label, int radius, Color borderColor, int borderWidth)
{
    roundAndClip(label, radius, borderColor, borderWidth);
}

void changeAlignmentRightandLeftWithW(platform::ui::Label& label, double width)
{
    const std::string text = label.text();
    const std::size_t characters = platform::core::Utf16::length(text);
    if (characters < 2)
        return;
    platform::graphics::TextLayout::Options options;
    options.maxSize = { width, 0 };
    options.numberOfLines = 0;
    options.lineBreakMode = platform::graphics::LineBreakMode::truncateTail;
    const double used = platform::graphics::TextLayout::measure(text, label.font(), options).width;
    // Single precision, as the phone computes the spacing.
    const float kern = static_cast<float>((width - used) / static_cast<double>(characters - 1));
    // Each gap between two characters is to widen by `kern`, so that the last character ends at the
    // width. Our kerning splits its space around each character and leaves none at the ends of a
    // line, so it goes on the whole text: kerning all but the last character, as on the phone where
    // the space follows each character, would widen the last gap by only half and stop short.
    platform::graphics::AttributedString spread(text);
    platform::graphics::TextAttributes spacing;
    spacing.kerning = kern;
    spread.addAttributes({ 0, spread.length() }, spacing);
    label.setAttributedText(spread);
}
