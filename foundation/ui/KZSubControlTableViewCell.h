#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <memory>

namespace platform::ui {
class ImageView;
class Label;
} // namespace platform::ui
struct KZSubControlEntity;

// An item of the equal-width strip: its icon at the top centre, its title under the icon (white), or,
// for an item without icon, where the icon's middle would be (black), and the blue underline at the
// bottom centre while the item is selected. The cell is named by the item's image, for tours and tests.
class KZSubControlTableViewCell : public platform::ui::CollectionViewCell {
public:
    static constexpr char reuseIdentifier[] = "SubControlIdentifier";

    KZSubControlTableViewCell();
    std::string className() const override { return "KZSubControlTableViewCell"; }

    void setEntityData(const KZSubControlEntity& entity);

    const platform::ui::ImageView& iconImg() const { return *m_iconImg; }
    const platform::ui::Label& nameLabel() const { return *m_nameLabel; }
    const platform::ui::View& lineView() const { return *m_lineView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<platform::ui::ImageView> m_iconImg;
    std::shared_ptr<platform::ui::Label> m_nameLabel;
    std::shared_ptr<platform::ui::View> m_lineView;
    bool m_textItem { false };
};
