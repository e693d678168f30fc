#pragma once

#include "platform/core/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class View;

// View animations on the run loop's clock. As on the phone, the model values change at once (what the
// app reads and what a screenshot shows is the final state) while the presentation moves from the old
// values to the new ones over the duration; the completion runs when the time is up, with
// finished = false when the animation was cut short by removeAllAnimations.
//
//     AnimationGroup::animate(0.3, [&] { sheet->setFrame(shown); }, [](bool) { ... });
class AnimationGroup : public std::enable_shared_from_this<AnimationGroup> {
public:
    using Completion = std::function<void(bool finished)>;

    static void animate(double duration, const std::function<void()>& changes, Completion completion = {},
        double delay = 0);

    // Called by a view's animatable setters before they change a value.
    static void willChange(View& view);

    std::optional<graphics::Rect> presentationFrame(const View& view) const;
    std::optional<double> presentationAlpha(const View& view) const;
    // Ends the animation now at its final values; the completion runs on the next turn.
    void interrupt();

    AnimationGroup(double start, double duration, Completion completion);

private:
    struct Track {
        std::weak_ptr<View> view;
        const View* key;
        graphics::Rect fromFrame;
        graphics::Rect toFrame;
        double fromAlpha;
        double toAlpha;
    };

    const Track* trackOf(const View& view) const;
    double progress() const;
    void finish(bool finished);
    void detach();

    double m_start;
    double m_duration;
    Completion m_completion;
    std::vector<Track> m_tracks;
    core::RunLoop::TaskId m_task { 0 };
    bool m_done { false };
};

} // namespace platform::ui
