#pragma once

#include "foundation/store/Text.h"
#include "platform/graphics/Color.h"

#include <string>

namespace platform::ui {
class ImageView;
}

// Rounded and clipped, the radius in whole points.
void imageViewRadiusPT(platform::ui::ImageView& imageView, int radius);

// Loads the web picture at `url` (through the loader with its caches) into the view. A load that
// fails, no address included, leaves the view without a picture on `failureBackground`: a reused
// view never shows the picture of the record it showed before.
void imageViewWebImage(platform::ui::ImageView& imageView, const Text& url, platform::graphics::Color failureBackground);
// The same with a bundle picture shown until the web one comes, and kept when it does not (on
// `failureBackground`): an avatar. No address shows the placeholder, never an earlier picture.
void imageViewWebImage(platform::ui::ImageView& imageView, const Text& url, const std::string& placeholderName,
    platform::graphics::Color failureBackground);
