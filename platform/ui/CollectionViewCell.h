#pragma once

#include "platform/ui/ReusableView.h"

namespace platform::ui {

// An item of a collection. A tap on it (not on a control inside it) selects the item.
class CollectionViewCell : public ReusableView {
public:
    using ReusableView::ReusableView;

    std::string className() const override { return "CollectionViewCell"; }

    bool handleTap(const Touch& touch) override;
};

} // namespace platform::ui
