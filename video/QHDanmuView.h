#pragma once

#include "platform/ui/View.h"

#include <memory>

// The container of bullet comments: clear, and clipping, so a comment waiting beyond its right edge
// is not seen. Main thread only.
class QHDanmuView : public platform::ui::View {
public:
    static std::shared_ptr<QHDanmuView> initWithFrame(platform::ui::Rect frame);
    explicit QHDanmuView(platform::ui::Rect frame);

    std::string className() const override { return "QHDanmuView"; }
};
