#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class Label;
}

// The one row of the introduction tab of a game's detail page: the whole introduction, or
// "~暂无简介~". The page fills it and gives it its height; the labels are made on first use.
class JOVGameDetailCell : public JOVBaseCell {
public:
    static constexpr char reuseIdentifier[] = "JOVGameDetailCell";

    using JOVBaseCell::JOVBaseCell;
    std::string className() const override { return "JOVGameDetailCell"; }

    // Across the row 78 design pixels in from each side, from its top; the page sets its height.
    platform::ui::Label& contentLab();
    platform::ui::Label& emptyLab();

private:
    std::shared_ptr<platform::ui::Label> m_contentLab;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
};
