#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class Label;
}

// A category of the categories page's left column: its name, centred, and the blue marker at the
// left edge while it is the highlighted one.
class JOVTabHomeCategoryLeftCell : public JOVBaseCell {
public:
    static constexpr char reuseIdentifier[] = "JOVTabHomeCategoryLeftCell";

    JOVTabHomeCategoryLeftCell();
    std::string className() const override { return "JOVTabHomeCategoryLeftCell"; }

    void setName(const std::string& name, bool highlighted);

    const platform::ui::View& leftView() const { return *m_leftView; }
    const platform::ui::Label& nameLab() const { return *m_nameLab; }

private:
    std::shared_ptr<platform::ui::View> m_leftView;
    std::shared_ptr<platform::ui::Label> m_nameLab;
};
