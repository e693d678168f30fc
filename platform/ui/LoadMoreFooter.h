#pragma once

#include "platform/ui/RefreshControl.h"

namespace platform::ui {

// Load-more: sits below the content's end (or the view's bottom when the content is shorter) and
// starts when the content is pulled up past it.
class LoadMoreFooter final : public RefreshControl {
public:
    explicit LoadMoreFooter(Action action, double height = defaultHeight)
        : RefreshControl(std::move(action), height)
    {
    }
    static std::shared_ptr<LoadMoreFooter> make(Action action) { return View::make<LoadMoreFooter>(std::move(action)); }

    std::string className() const override { return "LoadMoreFooter"; }

protected:
    Rect frameInScrollView(const ScrollView& scroll) const override;
    double pullDistanceIn(const ScrollView& scroll) const override;
    void holdOpen(ScrollView& scroll, double extent, bool reveal) override;
    double openExtent(const ScrollView& scroll) const override;
};

} // namespace platform::ui
