#pragma once

#include "foundation/store/Text.h"
#include "platform/graphics/Color.h"

namespace platform::ui {
class ImageView;
}

// Rounded and clipped, the radius in whole points.
void imageViewRadiusPT(platform::ui::ImageView& imageView, int radius);

// Loads the web picture at `url` (through the loader with its caches) into the view. A load that
// fails, no address included, leaves the view without a picture on `failureBackground`: a reused
// view never shows the picture of the record it showed before.
void imageViewWebImage(platform::ui::ImageView& imageView, const Text& url, platform::graphics::Color failureBackground);
