#include "foundation/ui/UIViewAttribute.h"

#include "platform/ui/View.h"

using platform::graphics::Color;

void roundAndClip(platform::ui::View& view, int radius)
{
    view.layer().cornerRadius = radius;
    view.setClipsToBounds(true);
}

void roundCorners(platform::ui::View& view, double radius, platform::graphics::CornerMask corners)
{
    view.layer().cornerRadius = radius;
    view.layer().maskedCorners = corners;
    view.setClipsToBounds(true);
}

void roundAndClip(platform::ui::View& view, int radius, Color borderColor, int borderWidth)
{
    roundAndClip(view, radius);
    view.layer().borderColor = borderColor;
    view.layer().borderWidth = borderWidth;
}

void viewRadiusPT(platform::ui::View& view, int radius, Color background)
{
    roundAndClip(view, radius);
    view.setBackgroundColor(background);
}

void viewRadiusPT(platform::ui::View& view, int radius, Color borderColor, int borderWidth, Color background)
{
    roundAndClip(view, radius, borderColor, borderWidth);
    view.setBackgroundColor(background);
}

void roundWithShadow(platform::ui::View& view, int radius, Color background, Color shadowColor,
    platform::graphics::Size offset, double opacity, double blur)
{
    view.setBackgroundColor(background);
    auto& layer = view.layer();
    layer.cornerRadius = radius;
    layer.shadowColor = shadowColor;
    layer.shadowOffset = offset;
    layer.shadowOpacity = opacity;
    layer.shadowRadius = blur;
}

void viewRadiusPT(platform::ui::View& view, int radius, Color background, Color shadowColor)
{
    roundWithShadow(view, radius, background, shadowColor, { 0, 0 }, 0.68, 3);
}
