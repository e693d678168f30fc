#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

#include <memory>

namespace platform::ui {

// Shows one image in its bounds. Takes no touches unless told to.
class ImageView : public View {
public:
    explicit ImageView(Rect frame = {});

    std::string className() const override { return "ImageView"; }

    const std::shared_ptr<graphics::Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<graphics::Image> image) { m_image = std::move(image); }
    graphics::ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(graphics::ContentMode mode) { m_contentMode = mode; }
    // The web address the view was last asked to load (WebImage sets it), whether it came or not.
    const std::string& imageURL() const { return m_imageURL; }
    void setImageURL(std::string url) { m_imageURL = std::move(url); }

    Size sizeThatFits(Size size) const override;
    void drawContent(graphics::Canvas& canvas) const override;
    std::optional<Rect> contentDrawingBounds() const override { return bounds(); }
    std::string describe() const override;

private:
    std::shared_ptr<graphics::Image> m_image;
    std::string m_imageURL;
    graphics::ContentMode m_contentMode { graphics::ContentMode::scaleToFill };
};

} // namespace platform::ui
