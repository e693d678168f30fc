#pragma once

#include "platform/ui/TableViewCell.h"

// The base of the app's table cells; it adds nothing to the table-view cell.
class JOVBaseCell : public platform::ui::TableViewCell {
public:
    using TableViewCell::TableViewCell;
    std::string className() const override { return "JOVBaseCell"; }
};
