#pragma once

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

// Frame checks of a screen as a person sees it: what of each view shows once its clipping ancestors
// have cut it, in window coordinates.
namespace frame_checks {

inline std::string describe(const platform::ui::View& view, const platform::ui::Rect& seen)
{
    return std::string(typeid(view).name()) + " at " + std::to_string(seen.x()) + "," + std::to_string(seen.y()) + " "
        + std::to_string(seen.width()) + "x" + std::to_string(seen.height());
}

// The views under `root` that show on the screen yet reach past its left or right edge: a view that
// lies wholly beside the screen (a pager's other pages) is not on it and does not count.
inline std::vector<std::string> pastTheSideEdges(const platform::ui::View& root, double screenWidth)
{
    using platform::ui::Rect;
    using platform::ui::View;
    constexpr double slack = 0.5;
    std::vector<std::string> found;
    const auto walk = [&](const auto& self, const View& view, Rect clip) -> void {
        if (!view.isVisibleItself())
            return;
        const Rect frame = view.frameInWindow();
        const double left = std::max(frame.minX(), clip.minX());
        const double right = std::min(frame.maxX(), clip.maxX());
        const bool onScreen = right > 0 && left < screenWidth && frame.width() > 0 && frame.height() > 0;
        if (onScreen && (left < -slack || right > screenWidth + slack))
            found.push_back(describe(view, { left, frame.minY(), right - left, frame.height() }));
        if (view.clipsToBounds())
            clip = { std::max(clip.minX(), frame.minX()), 0, std::max(0.0, std::min(clip.maxX(), frame.maxX()) - std::max(clip.minX(), frame.minX())), 0 };
        for (const auto& child : view.subviews())
            self(self, *child, clip);
    };
    walk(walk, root, Rect { -1e9, 0, 2e9, 0 });
    return found;
}

} // namespace frame_checks
