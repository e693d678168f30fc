#pragma once

#include "platform/ui/ReusableView.h"

#include <memory>

namespace platform::ui {
class ImageView;
}

// A page of the feed's banner carousel: the banner's picture, rounded, on a grey ground. Pages that
// scroll out are handed back for other banners.
class JOVSlideScrollViewCell : public platform::ui::ReusableView {
public:
    JOVSlideScrollViewCell();

    std::string className() const override { return "JOVSlideScrollViewCell"; }

    // Made on first use.
    platform::ui::ImageView& iconImgView();

private:
    std::shared_ptr<platform::ui::ImageView> m_iconImgView;
};
