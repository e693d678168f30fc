#pragma once

#include "foundation/store/Text.h"

namespace platform::ui {
class ImageView;
}

namespace ArticlePicture {

// The picture of an article row from its `thumbnail`: light grey while it loads, a darker grey when
// it cannot, and never the picture of the article that the reused row showed before.
void show(platform::ui::ImageView& imageView, const Text& thumbnail);

} // namespace ArticlePicture
