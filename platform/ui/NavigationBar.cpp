#include "platform/ui/NavigationBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace platform::ui {

NavigationBar::NavigationBar()
    : m_title(View::make<Label>())
    , m_back(View::make<Button>())
{
    setBackgroundColor(Color::fromRGB(0xf9f9f9));
    m_title->setFont(graphics::Font::system(17, graphics::Font::Weight::semibold));
    m_title->setTextAlignment(graphics::TextAlignment::center);
    addSubview(m_title);
    m_back->setTitle("\xE2\x80\xB9 Back");
    m_back->setTitleColor(Color::fromRGB(0x007aff));
    m_back->setContentHorizontalAlignment(ContentHorizontalAlignment::left);
    addSubview(m_back);
}

void NavigationBar::setTitle(const std::string& title)
{
    m_title->setText(title);
}

void NavigationBar::setBackVisible(bool visible)
{
    m_back->setHidden(!visible);
}

void NavigationBar::setOnBack(std::function<void()> onBack)
{
    m_back->removeAllActions();
    m_back->addAction(std::move(onBack));
}

void NavigationBar::layoutSubviews()
{
    const Rect area = bounds();
    const double top = area.height() - contentHeight;
    m_title->setFrame({ 80, top, std::max(0.0, area.width() - 160), contentHeight });
    m_back->setFrame({ 8, top, 72, contentHeight });
}

} // namespace platform::ui
