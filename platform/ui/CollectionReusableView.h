#pragma once

#include "platform/ui/ReusableView.h"

namespace platform::ui {

// A section header or footer of a collection, reused by identifier like its cells.
class CollectionReusableView : public ReusableView {
public:
    using ReusableView::ReusableView;

    std::string className() const override { return "CollectionReusableView"; }
};

} // namespace platform::ui
