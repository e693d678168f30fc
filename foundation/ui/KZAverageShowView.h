#pragma once

#include "foundation/ui/KZSubControlEntity.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace platform::ui {
class Control;
class ImageView;
class Label;
} // namespace platform::ui

// A strip of items side by side without gaps, each as wide as the strip divided by their number and
// as high as the strip: an icon, a caption under it when it has one, both centred. A tap on an item
// runs its action. Main thread only.
class KZAverageShowView : public platform::ui::View {
public:
    std::string className() const override { return "KZAverageShowView"; }

    // Replaces the items.
    void updateControlData(std::vector<KZSubControlEntity> entities);

    std::size_t itemCount() const { return m_items.size(); }
    // The tappable view of an item, in order.
    platform::ui::Control& item(std::size_t index) const { return *m_items.at(index).control; }

    void layoutSubviews() override;

private:
    struct Item {
        std::shared_ptr<platform::ui::Control> control;
        std::shared_ptr<platform::ui::ImageView> icon;
        std::shared_ptr<platform::ui::Label> caption;
    };

    std::vector<Item> m_items;
};
