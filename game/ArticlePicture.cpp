#include "game/ArticlePicture.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "platform/ui/ImageView.h"

namespace ArticlePicture {

void show(platform::ui::ImageView& imageView, const Text& thumbnail)
{
    // A reused row may still wear the failure grey of its last picture.
    imageView.setBackgroundColor(design::hex("#F2F2F2"));
    imageViewWebImage(imageView, thumbnail, design::hex("#E2E2E2"));
}

} // namespace ArticlePicture
