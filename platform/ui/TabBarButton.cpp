#include "platform/ui/TabBarButton.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarItem.h"

#include <algorithm>

namespace platform::ui {

namespace {

constexpr double imageSide = 30;
constexpr double badgeHeight = 18;
constexpr double dotSide = 8;

} // namespace

TabBarButton::TabBarButton(TabBarItem* item)
    : m_item(item)
    , m_image(View::make<ImageView>())
    , m_title(View::make<Label>())
    , m_badge(View::make<Label>())
{
    m_image->setContentMode(graphics::ContentMode::center);
    addSubview(m_image);
    m_title->setTextAlignment(graphics::TextAlignment::center);
    addSubview(m_title);
    m_badge->setTextAlignment(graphics::TextAlignment::center);
    m_badge->setBackgroundColor(Color::fromRGB(0xff3b30));
    m_badge->setTextColor(Color::white());
    m_badge->setFont(graphics::Font::system(13));
    m_badge->setClipsToBounds(true);
    addSubview(m_badge);
}

void TabBarButton::update(bool selected, Color titleColor, const graphics::Font& font)
{
    m_selected = selected;
    m_image->setImage(selected && m_item->selectedImage() ? m_item->selectedImage() : m_item->image());
    m_title->setText(m_item->title());
    m_title->setTextColor(titleColor);
    m_title->setFont(font);
    const auto& badge = m_item->badgeValue();
    m_badge->setHidden(!badge);
    m_badge->setText(badge.value_or(""));
    setNeedsLayout();
}

bool TabBarButton::handleTap(const Touch&)
{
    if (auto onTap = m_onTap)
        onTap();
    return true;
}

void TabBarButton::layoutSubviews()
{
    // Stacked as on the phone: the image centred in the space above the title line, the title along
    // the bottom; the item's offsets move each from there.
    const Rect area = bounds();
    const auto insets = m_item->imageInsets();
    const auto offset = m_item->titlePositionAdjustment();
    const bool hasTitle = !m_item->title().empty();
    constexpr double titleHeight = 12;
    const double titleTop = area.height() - titleHeight - 2;
    Size imageSize = m_image->image() ? m_image->image()->size() : Size { imageSide, imageSide };
    imageSize.width = std::min(imageSize.width, area.width());
    imageSize.height = std::min(imageSize.height, area.height());
    const double imageCentre = hasTitle ? titleTop / 2 : area.height() / 2;
    const Rect imageFrame { area.midX() - imageSize.width / 2 + (insets.left - insets.right) / 2,
        imageCentre - imageSize.height / 2 + (insets.top - insets.bottom) / 2, imageSize.width, imageSize.height };
    m_image->setFrame(imageFrame);
    m_title->setFrame({ offset.x, titleTop + offset.y, area.width(), titleHeight });
    m_title->setHidden(!hasTitle);
    const bool dot = m_item->badgeValue() && m_item->badgeValue()->empty();
    const double badgeWidth = dot ? dotSide
                                  : std::max(badgeHeight, graphics::TextLayout::measure(m_badge->text(), m_badge->font(), {}).width + 10);
    const double side = dot ? dotSide : badgeHeight;
    m_badge->setFrame({ imageFrame.maxX() - side / 2, imageFrame.y() - side / 3, badgeWidth, side });
    m_badge->layer().cornerRadius = side / 2;
}

std::string TabBarButton::visibleText() const
{
    return m_item->title();
}

std::string TabBarButton::describe() const
{
    std::string line = View::describe();
    if (m_selected)
        line += " selected";
    if (m_item->badgeValue())
        line += " badge=\"" + *m_item->badgeValue() + "\"";
    return line;
}

} // namespace platform::ui
