#pragma once

#include "foundation/ui/JOVBaseView.h"

// The categories page of the game tab. Its list comes with the game tab's own pages.
class JOVTabGameClassifyBaseView : public JOVBaseView {
public:
    using JOVBaseView::JOVBaseView;
    std::string className() const override { return "JOVTabGameClassifyBaseView"; }
};
