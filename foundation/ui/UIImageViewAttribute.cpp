#include "foundation/ui/UIImageViewAttribute.h"

#include "foundation/ui/UIViewAttribute.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WebImage.h"

void imageViewRadiusPT(platform::ui::ImageView& imageView, int radius)
{
    roundAndClip(imageView, radius);
}

void imageViewWebImage(platform::ui::ImageView& imageView, const Text& url, platform::graphics::Color failureBackground)
{
    // An address that loads nothing leaves the view as it was; the previous record's picture must go.
    if (!platform::graphics::WebImageLoader::isLoadableURL(url.str()))
        imageView.setImage(nullptr);
    platform::ui::WebImage::setImage(imageView, url.str(),
        [weak = imageView.weak_from_this(), failureBackground](const auto&, int errorCode) {
            if (errorCode == 0)
                return;
            if (auto view = weak.lock())
                view->setBackgroundColor(failureBackground);
        });
}
