#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class TabBarButton;
class TabBarItem;

// The strip of tab items at the bottom of a tab bar controller: equal-width items with image, title
// and badge, the selected one drawn with its selected image and title colour. Its look (background,
// hairline, title colours and font) is the bar's appearance.
//
// The items belong to the controllers; whoever owns both clears the items (setItems({})) before the
// controllers go.
class TabBar : public View {
public:
    static constexpr double contentHeight = 49;

    TabBar();
    ~TabBar() override;

    std::string className() const override { return "TabBar"; }

    void setItems(std::vector<TabBarItem*> items);
    std::size_t itemCount() const { return m_buttons.size(); }
    void setSelectedIndex(std::size_t index);
    std::size_t selectedIndex() const { return m_selected; }
    // The user tapped an item.
    void setOnSelect(std::function<void(std::size_t)> onSelect) { m_onSelect = std::move(onSelect); }
    TabBarButton& button(std::size_t index) { return *m_buttons.at(index); }

    // Appearance.
    const std::shared_ptr<graphics::Image>& backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(std::shared_ptr<graphics::Image> image) { m_backgroundImage = std::move(image); }
    // The hairline along the top: a colour, or an image; neither draws nothing.
    std::optional<Color> shadowColor() const { return m_shadowColor; }
    void setShadowColor(std::optional<Color> color) { m_shadowColor = color; }
    const std::shared_ptr<graphics::Image>& shadowImage() const { return m_shadowImage; }
    void setShadowImage(std::shared_ptr<graphics::Image> image) { m_shadowImage = std::move(image); }
    Color titleColor() const { return m_titleColor; }
    void setTitleColor(Color color);
    Color selectedTitleColor() const { return m_selectedTitleColor; }
    void setSelectedTitleColor(Color color);
    const graphics::Font& titleFont() const { return m_titleFont; }
    void setTitleFont(graphics::Font font);

    void layoutSubviews() override;
    void drawContent(graphics::Canvas& canvas) const override;

private:
    void refresh();

    std::vector<std::shared_ptr<TabBarButton>> m_buttons;
    std::size_t m_selected { 0 };
    std::function<void(std::size_t)> m_onSelect;
    std::shared_ptr<graphics::Image> m_backgroundImage;
    std::optional<Color> m_shadowColor = Color::black(0.3);
    std::shared_ptr<graphics::Image> m_shadowImage;
    Color m_titleColor = Color::fromRGB(0x999999);
    Color m_selectedTitleColor = Color::fromRGB(0x007aff);
    graphics::Font m_titleFont = graphics::Font::system(10, graphics::Font::Weight::medium);
};

} // namespace platform::ui
