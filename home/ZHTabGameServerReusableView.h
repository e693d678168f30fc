#pragma once

#include "platform/ui/CollectionReusableView.h"

#include <memory>
#include <string>

namespace platform::ui {
class Label;
}

// The head of one time group of today's servers: an orange tag with the group's time at the left
// edge, its right end rounded.
class ZHTabGameServerReusableView : public platform::ui::CollectionReusableView {
public:
    ZHTabGameServerReusableView();

    std::string className() const override { return "ZHTabGameServerReusableView"; }

    void setTabGameServerReusableViewWithTime(const std::string& time);

    const std::shared_ptr<platform::ui::Label>& timeLab() const { return m_timeLab; }

private:
    std::shared_ptr<platform::ui::Label> m_timeLab;
};
