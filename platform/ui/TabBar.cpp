#include "platform/ui/TabBar.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/TabBarItem.h"

namespace platform::ui {

TabBar::TabBar()
{
    setBackgroundColor(Color::fromRGB(0xf9f9f9));
}

TabBar::~TabBar() = default;

void TabBar::setItems(std::vector<TabBarItem*> items)
{
    for (auto& button : m_buttons) {
        button->item()->setOnChange(nullptr);
        button->removeFromSuperview();
    }
    m_buttons.clear();
    for (std::size_t index = 0; index < items.size(); ++index) {
        auto button = View::make<TabBarButton>(items[index]);
        button->setOnTap([this, index] {
            if (auto onSelect = m_onSelect)
                onSelect(index);
        });
        items[index]->setOnChange([weak = std::weak_ptr<View>(shared_from_this())] {
            if (auto bar = std::static_pointer_cast<TabBar>(weak.lock()))
                bar->refresh();
        });
        addSubview(button);
        m_buttons.push_back(std::move(button));
    }
    refresh();
}

void TabBar::setSelectedIndex(std::size_t index)
{
    m_selected = index;
    refresh();
}

void TabBar::setTitleColor(Color color)
{
    m_titleColor = color;
    refresh();
}

void TabBar::setSelectedTitleColor(Color color)
{
    m_selectedTitleColor = color;
    refresh();
}

void TabBar::setTitleFont(graphics::Font font)
{
    m_titleFont = std::move(font);
    refresh();
}

void TabBar::refresh()
{
    for (std::size_t index = 0; index < m_buttons.size(); ++index) {
        const bool selected = index == m_selected;
        m_buttons[index]->update(selected, selected ? m_selectedTitleColor : m_titleColor, m_titleFont);
    }
    setNeedsLayout();
}

void TabBar::layoutSubviews()
{
    if (m_buttons.empty())
        return;
    const double width = bounds().width() / static_cast<double>(m_buttons.size());
    for (std::size_t index = 0; index < m_buttons.size(); ++index)
        m_buttons[index]->setFrame({ width * static_cast<double>(index), 0, width, contentHeight });
}

void TabBar::drawContent(graphics::Canvas& canvas) const
{
    if (m_backgroundImage)
        canvas.drawImage(*m_backgroundImage, bounds(), graphics::ContentMode::scaleToFill);
    const Rect hairline { 0, 0, bounds().width(), 0.5 };
    if (m_shadowImage)
        canvas.drawImage(*m_shadowImage, hairline, graphics::ContentMode::scaleToFill);
    else if (m_shadowColor)
        canvas.fillRect(hairline, *m_shadowColor);
}

} // namespace platform::ui
