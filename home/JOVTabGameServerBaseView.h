#pragma once

#include "foundation/ui/JOVBaseView.h"

// The open-server page of the game tab. Its list comes with the game tab's own pages.
class JOVTabGameServerBaseView : public JOVBaseView {
public:
    using JOVBaseView::JOVBaseView;
    std::string className() const override { return "JOVTabGameServerBaseView"; }
};
