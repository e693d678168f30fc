#pragma once

#include "platform/ui/ReusableView.h"

namespace platform::ui {

// A section header or footer of a table that the table takes back for reuse when it scrolls out.
// Any view may serve as a header; only these are reused.
class TableViewHeaderFooterView : public ReusableView {
public:
    using ReusableView::ReusableView;

    std::string className() const override { return "TableViewHeaderFooterView"; }
};

} // namespace platform::ui
