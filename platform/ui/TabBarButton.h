#pragma once

#include "platform/graphics/Font.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace platform::ui {

class ImageView;
class Label;
class TabBarItem;

// One item of the tab bar: its image above its title, and the badge at the image's corner.
class TabBarButton : public View {
public:
    explicit TabBarButton(TabBarItem* item);

    std::string className() const override { return "TabBarButton"; }

    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    void update(bool selected, Color titleColor, const graphics::Font& font);
    TabBarItem* item() const { return m_item; }
    bool isSelected() const { return m_selected; }
    // The badge label, hidden when the item has none.
    const Label& badge() const { return *m_badge; }

    bool handleTap(const Touch& touch) override;
    void layoutSubviews() override;
    std::string visibleText() const override;
    std::string describe() const override;

private:
    TabBarItem* m_item;
    bool m_selected { false };
    std::shared_ptr<ImageView> m_image;
    std::shared_ptr<Label> m_title;
    std::shared_ptr<Label> m_badge;
    std::function<void()> m_onTap;
};

} // namespace platform::ui
