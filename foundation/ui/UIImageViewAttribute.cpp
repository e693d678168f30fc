#include "foundation/ui/UIImageViewAttribute.h"

#include "foundation/ui/UIViewAttribute.h"
#include "platform/graphics/Image.h"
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

void imageViewWebImage(platform::ui::ImageView& imageView, const Text& url, const std::string& placeholderName,
    platform::graphics::Color failureBackground)
{
    auto placeholder = platform::graphics::Image::named(placeholderName);
    imageView.setImage(placeholder);
    imageView.setBackgroundColor(platform::graphics::Color::clear());
    platform::ui::WebImage::setImage(
        imageView, url.str(),
        [weak = imageView.weak_from_this(), failureBackground](const auto&, int errorCode) {
            if (auto view = weak.lock(); view && errorCode != 0)
                view->setBackgroundColor(failureBackground);
        },
        placeholder);
}
