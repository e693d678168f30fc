#pragma once

#include "foundation/ui/KZSubControlEntity.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {
class CollectionView;
}

// A strip of items in one row, each as wide as the strip divided by their number and as high as the
// strip: an icon, a title or both, and an underline under the selected ones. A tap on an item runs its
// action and nothing else; the owner moves the underline with selectTabByIndex when it wants to.
// Main thread only.
class KZAverageShowView : public platform::ui::View {
public:
    explicit KZAverageShowView(platform::ui::Rect frame = {});
    std::string className() const override { return "KZAverageShowView"; }

    std::vector<KZSubControlEntity> controlArray;
    std::shared_ptr<platform::ui::CollectionView> subControlView;

    // Replaces the items and redraws; a missing list keeps the items there are.
    void updateControlData(std::optional<std::vector<KZSubControlEntity>> entities);
    // Underlines the item at `index` alone; an index outside the items underlines none.
    void selectTabByIndex(std::int32_t index);
    // Redraws from the items as they are, after an owner changed them.
    void reloadData();

    std::size_t itemCount() const { return controlArray.size(); }
    // The cell that shows an item, in order, laid out.
    platform::ui::View& item(std::size_t index) const;

    void layoutSubviews() override;
};
