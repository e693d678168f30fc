#include "foundation/ui/UIButtonAttribute.h"

#include "foundation/ui/UIViewAttribute.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"

using platform::graphics::Color;
using platform::graphics::Font;
using platform::graphics::Image;
using platform::ui::ControlState;

void buttonTitle(platform::ui::Button& button, const std::string& title, int fontSize, Color color)
{
    button.setTitleFont(Font::system(fontSize));
    button.setTitle(title);
    button.setTitleColor(color);
}

void buttonTitle(platform::ui::Button& button, const std::string& title, int fontSize, Color color, const std::string& fontName)
{
    button.setTitleFont(Font::named(fontName, fontSize));
    button.setTitle(title);
    button.setTitleColor(color);
}

void buttonTitle(platform::ui::Button& button, const std::string& title, int fontSize, Color color, Color selectedColor)
{
    buttonTitle(button, title, fontSize, color);
    button.setTitleColor(selectedColor, ControlState::selected);
}

void buttonNormalImg(platform::ui::Button& button, const std::string& normalImage, const std::string& selectedImage)
{
    // A button that shows only an image has no text to be found by: its image's name serves.
    if (button.accessibilityIdentifier().empty())
        button.setAccessibilityIdentifier(normalImage);
    button.setAdjustsImageWhenHighlighted(false);
    button.setImage(Image::named(normalImage));
    button.setImage(Image::named(selectedImage), ControlState::selected);
}

void buttonRadiusPT(platform::ui::Button& button, int radius)
{
    roundAndClip(button, radius);
}

void buttonRadiusPT(platform::ui::Button& button, int radius, Color borderColor, int borderWidth)
{
    roundAndClip(button, radius, borderColor, borderWidth);
}

void buttonRadiusPT(platform::ui::Button& button, int radius, Color background, Color shadowColor)
{
    roundWithShadow(button, radius, background, shadowColor, { 2, 5 }, 0.5, 5);
}
