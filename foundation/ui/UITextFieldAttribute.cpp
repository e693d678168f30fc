#include "foundation/ui/UITextFieldAttribute.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIViewAttribute.h"
#include "platform/ui/TextField.h"

using platform::graphics::Color;
using platform::graphics::Font;

void textFieldTextColor(platform::ui::TextField& field, Color color, int fontSize, const std::string& placeholder,
    Color placeholderColor, int placeholderFontSize)
{
    textFieldTextColor(field, color, fontSize, placeholder);
    field.setPlaceholderColor(placeholderColor);
    field.setPlaceholderFont(Font::system(placeholderFontSize));
}

void textFieldTextColor(platform::ui::TextField& field, Color color, int fontSize, const std::string& placeholder)
{
    textFieldTextColor(field, color, placeholder);
    field.setFont(Font::system(fontSize));
}

void textFieldTextColor(platform::ui::TextField& field, Color color, const std::string& placeholder)
{
    field.setTextColor(color);
    field.setPlaceholder(placeholder);
}

void textFieldTextFont(platform::ui::TextField& field, int fontSize, const std::string& placeholder)
{
    field.setFont(Font::system(fontSize));
    field.setPlaceholder(placeholder);
}

void textFieldInsetInBox(platform::ui::TextField& field)
{
    constexpr int sidePx = 30;
    field.setTextInsets({ 0, design::w(sidePx), 0, design::w(sidePx) });
}

void textFieldRadiusPT(platform::ui::TextField& field, int radius)
{
    roundAndClip(field, radius);
}

void textFieldRadiusPT(platform::ui::TextField& field, int radius, Color borderColor, int borderWidth)
{
    roundAndClip(field, radius, borderColor, borderWidth);
}
