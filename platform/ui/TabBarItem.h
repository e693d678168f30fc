#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

// What a controller shows on the tab bar: title, images (drawn as they are, never tinted), badge,
// and the small offsets screens use to place title and image. The bar redraws when any of it changes.
class TabBarItem {
public:
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); changed(); }
    const std::shared_ptr<graphics::Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<graphics::Image> image) { m_image = std::move(image); changed(); }
    const std::shared_ptr<graphics::Image>& selectedImage() const { return m_selectedImage; }
    void setSelectedImage(std::shared_ptr<graphics::Image> image) { m_selectedImage = std::move(image); changed(); }
    // None shows no badge; an empty text shows a small dot.
    const std::optional<std::string>& badgeValue() const { return m_badge; }
    void setBadgeValue(std::optional<std::string> badge) { m_badge = std::move(badge); changed(); }
    // Horizontal and vertical offset of the title from its usual place.
    graphics::Point titlePositionAdjustment() const { return m_titleOffset; }
    void setTitlePositionAdjustment(graphics::Point offset) { m_titleOffset = offset; changed(); }
    graphics::EdgeInsets imageInsets() const { return m_imageInsets; }
    void setImageInsets(graphics::EdgeInsets insets) { m_imageInsets = insets; changed(); }

    // The bar that shows the item listens here.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    void changed()
    {
        if (m_onChange)
            m_onChange();
    }

    std::string m_title;
    std::shared_ptr<graphics::Image> m_image;
    std::shared_ptr<graphics::Image> m_selectedImage;
    std::optional<std::string> m_badge;
    graphics::Point m_titleOffset;
    graphics::EdgeInsets m_imageInsets;
    std::function<void()> m_onChange;
};

} // namespace platform::ui
