#include "foundation/ui/UIImageViewAttribute.h"

#include "foundation/ui/UIViewAttribute.h"
#include "platform/ui/ImageView.h"

void imageViewRadiusPT(platform::ui::ImageView& imageView, int radius)
{
    roundAndClip(imageView, radius);
}
