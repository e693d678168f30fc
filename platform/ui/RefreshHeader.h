#pragma once

#include "platform/ui/RefreshControl.h"

namespace platform::ui {

// Pull-to-refresh: sits above the content's top and starts when the content is pulled down past it.
class RefreshHeader final : public RefreshControl {
public:
    explicit RefreshHeader(Action action, double height = defaultHeight)
        : RefreshControl(std::move(action), height)
    {
    }
    static std::shared_ptr<RefreshHeader> make(Action action) { return View::make<RefreshHeader>(std::move(action)); }

    std::string className() const override { return "RefreshHeader"; }

protected:
    Rect frameInScrollView(const ScrollView& scroll) const override;
    double pullDistanceIn(const ScrollView& scroll) const override;
    void holdOpen(ScrollView& scroll, double extent, bool reveal) override;
};

} // namespace platform::ui
