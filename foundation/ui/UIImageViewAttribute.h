#pragma once

namespace platform::ui {
class ImageView;
}

// Rounded and clipped, the radius in whole points.
void imageViewRadiusPT(platform::ui::ImageView& imageView, int radius);
