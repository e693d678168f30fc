#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/CollectionViewCell.h"

#include <array>
#include <memory>

namespace platform::ui {
class ImageView;
class Label;
} // namespace platform::ui
struct JOVWelfareListModel;

// A card of the discount list: the game's icon standing over the card's top edge, its name and type,
// and up to three lines of its offers (see DiscountOffers); lines without offers are hidden.
class JOVTabGameDiscountCell : public platform::ui::CollectionViewCell {
public:
    JOVTabGameDiscountCell();

    std::string className() const override { return "JOVTabGameDiscountCell"; }

    void setTabGameDiscountCellWithModel(const JOVWelfareListModel& model);

    // Rounded by `radius` points on `background`, not clipped, with a soft all-round shadow.
    static void viewWithView(platform::ui::View& view, int radius, platform::graphics::Color background,
        platform::graphics::Color shadowColor);

    const platform::ui::View& cardView() const { return *m_card; }
    const platform::ui::ImageView& iconView() const { return *m_iconView; }
    const platform::ui::Label& game_nameLab() const { return *m_gameNameLab; }
    const platform::ui::Label& typeLab() const { return *m_typeLab; }
    // discountLab, bindLab and thiedLab, top to bottom.
    const platform::ui::Label& offerLine(std::size_t index) const { return *m_lines.at(index); }

private:
    void setMainView();

    std::shared_ptr<platform::ui::View> m_card;
    std::shared_ptr<platform::ui::ImageView> m_iconView;
    std::shared_ptr<platform::ui::Label> m_gameNameLab;
    std::shared_ptr<platform::ui::Label> m_typeLab;
    std::array<std::shared_ptr<platform::ui::Label>, 3> m_lines;
};
