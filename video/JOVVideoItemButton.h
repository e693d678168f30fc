#pragma once

#include "platform/ui/Button.h"

// A button of a video page's right-hand column: its icon at the top, at four fifths of its size, and
// its count under it along the bottom edge.
class JOVVideoItemButton : public platform::ui::Button {
public:
    static constexpr double imageScale = 0.8;

    std::string className() const override { return "JOVVideoItemButton"; }

protected:
    std::pair<platform::ui::Rect, platform::ui::Rect> contentRects() const override;
};
