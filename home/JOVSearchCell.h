#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class Label;
}

// A row of the search screen: one line of text over a bottom rule.
class JOVSearchCell : public JOVBaseCell {
public:
    static constexpr char reuseIdentifier[] = "JOVSearchCell";

    JOVSearchCell();
    std::string className() const override { return "JOVSearchCell"; }

    platform::ui::Label& titleLab() const { return *m_titleLab; }
    platform::ui::View& lineView() const { return *m_lineView; }

private:
    std::shared_ptr<platform::ui::Label> m_titleLab;
    std::shared_ptr<platform::ui::View> m_lineView;
};
