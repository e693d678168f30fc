#include "foundation/ui/KZAverageShowView.h"

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

using namespace platform::ui;
using platform::graphics::Color;
using platform::graphics::Font;
using platform::graphics::Image;

namespace {

constexpr double captionGap = 4;
constexpr double captionFontSize = 12;

} // namespace

void KZAverageShowView::updateControlData(std::vector<KZSubControlEntity> entities)
{
    for (const auto& item : m_items)
        item.control->removeFromSuperview();
    m_items.clear();
    for (auto& entity : entities) {
        auto item = View::make<Control>();
        item->setAccessibilityIdentifier(entity.imgName);
        item->setSelected(entity.isSelect);
        if (entity.actionblock)
            item->addAction(std::move(entity.actionblock));

        auto icon = View::make<ImageView>();
        icon->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
        if (!entity.imgName.empty())
            icon->setImage(Image::named(entity.imgName));
        icon->setHidden(entity.imgName.empty());
        item->addSubview(icon);

        auto caption = View::make<Label>();
        caption->setText(entity.name);
        caption->setFont(Font::system(captionFontSize));
        caption->setTextColor(Color::fromRGB(0x666666));
        caption->setTextAlignment(platform::graphics::TextAlignment::center);
        caption->setHidden(entity.name.empty());
        item->addSubview(caption);

        addSubview(item);
        m_items.push_back({ std::move(item), std::move(icon), std::move(caption) });
    }
    setNeedsLayout();
}

void KZAverageShowView::layoutSubviews()
{
    if (m_items.empty())
        return;
    const Rect area = bounds();
    const double width = area.width() / static_cast<double>(m_items.size());
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        auto& [control, icon, caption] = m_items[index];
        control->setFrame({ width * static_cast<double>(index), 0, width, area.height() });
        Size iconSize = icon->isHidden() ? Size {} : icon->sizeThatFits({});
        // An icon larger than its item shrinks to fit, keeping its shape.
        const double roomHeight = caption->isHidden() ? area.height() : std::max(0.0, area.height() - 2 * captionFontSize);
        if (iconSize.width > width || iconSize.height > roomHeight) {
            const double factor = std::min(width / iconSize.width, roomHeight / iconSize.height);
            iconSize = { iconSize.width * factor, iconSize.height * factor };
        }
        const double captionHeight = caption->isHidden() ? 0 : caption->sizeThatFits({ width, 0 }).height;
        const double gap = icon->isHidden() || caption->isHidden() ? 0 : captionGap;
        const double top = (area.height() - iconSize.height - gap - captionHeight) / 2;
        icon->setFrame({ (width - iconSize.width) / 2, top, iconSize.width, iconSize.height });
        caption->setFrame({ 0, top + iconSize.height + gap, width, captionHeight });
    }
}
