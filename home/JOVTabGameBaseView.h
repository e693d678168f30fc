#pragma once

#include "foundation/ui/JOVBaseView.h"

// The recommend feed page of the game tab's first sub-tab. Its list comes with the game tab's own pages.
class JOVTabGameBaseView : public JOVBaseView {
public:
    using JOVBaseView::JOVBaseView;
    std::string className() const override { return "JOVTabGameBaseView"; }
};
