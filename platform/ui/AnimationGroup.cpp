#include "platform/ui/AnimationGroup.h"

#include "platform/core/Environment.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <utility>

namespace platform::ui {

namespace {

// The group whose change block is running; nested blocks join the outer group, as they do on the phone.
AnimationGroup* capturing = nullptr;

double mix(double from, double to, double t)
{
    return from + (to - from) * t;
}

} // namespace

AnimationGroup::AnimationGroup(double start, double duration, Completion completion)
    : m_start(start)
    , m_duration(duration)
    , m_completion(std::move(completion))
{
}

void AnimationGroup::animate(double duration, const std::function<void()>& changes, Completion completion, double delay)
{
    auto& runLoop = *core::Environment::current().runLoop;
    if (capturing) {
        if (changes)
            changes();
        if (completion)
            runLoop.schedule(std::max(0.0, duration + delay), [completion] { completion(true); });
        return;
    }
    auto group = std::make_shared<AnimationGroup>(runLoop.now() + std::max(0.0, delay), std::max(0.0, duration),
        std::move(completion));
    capturing = group.get();
    if (changes)
        changes();
    capturing = nullptr;

    for (auto& track : group->m_tracks) {
        if (auto view = track.view.lock()) {
            track.toFrame = view->frame();
            track.toAlpha = view->alpha();
            view->m_animations.push_back(group);
        }
    }
    group->m_task = runLoop.scheduleAt(group->m_start + group->m_duration, [group] {
        group->m_task = 0;
        group->finish(true);
    });
}

void AnimationGroup::willChange(View& view)
{
    if (!capturing || capturing->trackOf(view))
        return;
    capturing->m_tracks.push_back(Track { view.weak_from_this(), &view, view.frame(), view.frame(), view.alpha(),
        view.alpha() });
}

const AnimationGroup::Track* AnimationGroup::trackOf(const View& view) const
{
    for (const auto& track : m_tracks) {
        if (track.key == &view)
            return &track;
    }
    return nullptr;
}

double AnimationGroup::progress() const
{
    const double now = core::Environment::current().runLoop->now();
    if (m_duration <= 0)
        return now >= m_start ? 1 : 0;
    return std::clamp((now - m_start) / m_duration, 0.0, 1.0);
}

std::optional<graphics::Rect> AnimationGroup::presentationFrame(const View& view) const
{
    const Track* track = trackOf(view);
    if (!track || m_done)
        return std::nullopt;
    const double t = progress();
    return graphics::Rect { mix(track->fromFrame.x(), track->toFrame.x(), t), mix(track->fromFrame.y(), track->toFrame.y(), t),
        mix(track->fromFrame.width(), track->toFrame.width(), t),
        mix(track->fromFrame.height(), track->toFrame.height(), t) };
}

std::optional<double> AnimationGroup::presentationAlpha(const View& view) const
{
    const Track* track = trackOf(view);
    if (!track || m_done)
        return std::nullopt;
    return mix(track->fromAlpha, track->toAlpha, progress());
}

void AnimationGroup::interrupt()
{
    if (m_done)
        return;
    auto& runLoop = *core::Environment::current().runLoop;
    if (m_task)
        runLoop.cancel(m_task);
    m_task = 0;
    detach();
    m_done = true;
    if (auto completion = std::exchange(m_completion, nullptr))
        runLoop.post([completion] { completion(false); });
}

void AnimationGroup::finish(bool finished)
{
    if (m_done)
        return;
    auto keep = shared_from_this();
    detach();
    m_done = true;
    if (auto completion = std::exchange(m_completion, nullptr))
        completion(finished);
}

void AnimationGroup::detach()
{
    for (auto& track : m_tracks) {
        if (auto view = track.view.lock())
            std::erase_if(view->m_animations, [this](const auto& group) { return group.get() == this; });
    }
}

} // namespace platform::ui
