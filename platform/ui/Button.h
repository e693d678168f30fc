#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextFrameCache.h"
#include "platform/ui/Control.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

enum class ContentHorizontalAlignment { center, left, right };

// A tappable title and image, each chosen per state (normal, highlighted, selected, disabled) with
// the normal state's as the fallback. Image and title sit side by side, centred as a group inside
// the content insets, each moved by its own insets.
class Button : public Control {
public:
    explicit Button(Rect frame = {});

    std::string className() const override { return "Button"; }

    void setTitle(std::string title, ControlState state = ControlState::normal);
    std::optional<std::string> title(ControlState state) const;
    void setTitleColor(Color color, ControlState state = ControlState::normal);
    Color titleColor(ControlState state) const;
    void setAttributedTitle(std::optional<graphics::AttributedString> title, ControlState state = ControlState::normal);
    void setImage(std::shared_ptr<graphics::Image> image, ControlState state = ControlState::normal);
    std::shared_ptr<graphics::Image> image(ControlState state) const;
    void setBackgroundImage(std::shared_ptr<graphics::Image> image, ControlState state = ControlState::normal);
    std::shared_ptr<graphics::Image> backgroundImage(ControlState state) const;
    // The web address a state's image was last asked to load (WebImage sets it), whether it came or
    // not; the normal state's stands for the others.
    void setImageURL(std::string url, ControlState state = ControlState::normal);
    std::string imageURL(ControlState state) const;

    // What the current state shows.
    std::string currentTitle() const;
    Color currentTitleColor() const { return titleColor(state()); }
    std::shared_ptr<graphics::Image> currentImage() const { return image(state()); }
    std::shared_ptr<graphics::Image> currentBackgroundImage() const { return backgroundImage(state()); }
    std::optional<graphics::AttributedString> currentAttributedTitle() const;

    const graphics::Font& titleFont() const { return m_font; }
    void setTitleFont(graphics::Font font) { m_font = std::move(font); }
    graphics::TextAlignment titleAlignment() const { return m_titleAlignment; }
    void setTitleAlignment(graphics::TextAlignment alignment) { m_titleAlignment = alignment; }
    int titleNumberOfLines() const { return m_titleLines; }
    void setTitleNumberOfLines(int lines) { m_titleLines = lines; }

    EdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(EdgeInsets insets) { m_contentInsets = insets; }
    EdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(EdgeInsets insets) { m_imageInsets = insets; }
    EdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(EdgeInsets insets) { m_titleInsets = insets; }
    ContentHorizontalAlignment contentHorizontalAlignment() const { return m_horizontal; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment) { m_horizontal = alignment; }

    // Whether the image darkens while pressed.
    bool adjustsImageWhenHighlighted() const { return m_dimsImage; }
    void setAdjustsImageWhenHighlighted(bool dims) { m_dimsImage = dims; }
    graphics::ContentMode imageContentMode() const { return m_imageMode; }
    void setImageContentMode(graphics::ContentMode mode) { m_imageMode = mode; }
    // How the background image fills the bounds; stretched unless told otherwise.
    graphics::ContentMode backgroundImageContentMode() const { return m_backgroundImageMode; }
    void setBackgroundImageContentMode(graphics::ContentMode mode) { m_backgroundImageMode = mode; }

    // Where image and title are drawn, in the button's coordinates.
    Rect imageRect() const;
    Rect titleRect() const;

    Size sizeThatFits(Size size) const override;
    void drawContent(graphics::Canvas& canvas) const override;
    std::string visibleText() const override { return currentTitle(); }
    std::string describe() const override;

protected:
    // The natural sizes of the current image and title.
    Size imageSize() const;
    Size titleSize() const;
    // Where image and title go, both at once as they share the centring; a button with a layout of
    // its own (the icon over its count) overrides it.
    virtual std::pair<Rect, Rect> contentRects() const;

private:
    template<typename T>
    static std::optional<T> forState(const std::map<ControlState, T>& values, ControlState state);
    graphics::AttributedString titleText() const;
    graphics::TextLayout::Options titleOptions(Size maxSize) const;
    const graphics::PangoTextFrame& titleLaidOut(Size maxSize) const;

    std::map<ControlState, std::string> m_titles;
    std::map<ControlState, Color> m_titleColors;
    std::map<ControlState, graphics::AttributedString> m_attributedTitles;
    std::map<ControlState, std::shared_ptr<graphics::Image>> m_images;
    std::map<ControlState, std::shared_ptr<graphics::Image>> m_backgroundImages;
    std::map<ControlState, std::string> m_imageURLs;
    graphics::Font m_font = graphics::Font::system(15);
    graphics::TextAlignment m_titleAlignment { graphics::TextAlignment::center };
    int m_titleLines { 1 };
    EdgeInsets m_contentInsets;
    EdgeInsets m_imageInsets;
    EdgeInsets m_titleInsets;
    ContentHorizontalAlignment m_horizontal { ContentHorizontalAlignment::center };
    bool m_dimsImage { true };
    graphics::ContentMode m_imageMode { graphics::ContentMode::scaleToFill };
    graphics::ContentMode m_backgroundImageMode { graphics::ContentMode::scaleToFill };
    mutable graphics::TextFrameCache m_titleLayouts;
};

} // namespace platform::ui
