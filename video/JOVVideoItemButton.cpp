/*
 * Works out, from the bounds and the measured icon and title, where a column button draws each of
 * them.
 */
#include "video/JOVVideoItemButton.h"

using platform::ui::Rect;
using platform::ui::Size;

std::pair<Rect, Rect> JOVVideoItemButton::contentRects() const
{
    // A 40 by 40 icon in a width of 67 is drawn 32 square, 17.5 from the left.
    const Size image = imageSize();
    const Size title = titleSize();
    const Rect area = bounds();
    // Centred by the icon's height: the icons are square.
    const Rect imageRect { area.x() + (area.width() - imageScale * image.height) / 2, area.y(), imageScale * image.width,
        imageScale * image.height };
    const Rect titleRect { area.midX() - title.width / 2, area.maxY() - title.height, title.width, title.height };
    return { imageRect, titleRect };
}
