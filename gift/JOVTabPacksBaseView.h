#pragma once

#include "foundation/ui/JOVBaseView.h"

// The gift page, the game tab's last sub-tab ("礼包"). Its list comes with the gift screens.
class JOVTabPacksBaseView : public JOVBaseView {
public:
    using JOVBaseView::JOVBaseView;
    std::string className() const override { return "JOVTabPacksBaseView"; }
};
