#include "platform/ui/RefreshControl.h"

#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <utility>

namespace platform::ui {

RefreshControl::RefreshControl(Action action, double height)
    : View(Rect { 0, 0, 0, height })
    , m_action(std::move(action))
    , m_indicator(View::make<ActivityIndicator>())
{
    m_indicator->setHidesWhenStopped(false);
    addSubview(m_indicator);
}

ScrollView* RefreshControl::scrollView() const
{
    return dynamic_cast<ScrollView*>(superview());
}

void RefreshControl::setAutomaticallyChangesAlpha(bool follows)
{
    m_followsPull = follows;
    updateAlpha();
}

double RefreshControl::pullDistance() const
{
    const ScrollView* scroll = scrollView();
    return scroll ? pullDistanceIn(*scroll) : 0;
}

void RefreshControl::beginRefreshing()
{
    if (m_state != State::refreshing)
        start(true);
}

void RefreshControl::start(bool reveal)
{
    m_state = State::refreshing;
    m_indicator->startAnimating();
    if (ScrollView* scroll = scrollView()) {
        m_heldExtent = openExtent(*scroll);
        holdOpen(*scroll, m_heldExtent, reveal);
    }
    updateAlpha();
    // After the drag (or the caller) has finished what it is doing, so the action may end the
    // refresh at once.
    core::Environment::current().runLoop->post([weak = weak_from_this()] {
        auto self = std::static_pointer_cast<RefreshControl>(weak.lock());
        if (self && self->m_action) {
            auto action = self->m_action;
            action();
        }
    });
}

void RefreshControl::endRefreshing()
{
    if (m_state != State::refreshing)
        return;
    auto keep = weak_from_this().lock();
    m_state = State::idle;
    m_indicator->stopAnimating();
    const double extent = std::exchange(m_heldExtent, 0);
    if (ScrollView* scroll = scrollView(); scroll && extent != 0)
        holdOpen(*scroll, -extent, false);
    updateAlpha();
}

void RefreshControl::place()
{
    if (const ScrollView* scroll = scrollView())
        setFrame(frameInScrollView(*scroll));
    updateAlpha();
}

void RefreshControl::scrollViewDidScroll()
{
    const ScrollView* scroll = scrollView();
    if (!scroll || m_state == State::refreshing)
        return;
    if (scroll->isDragging())
        m_state = pullDistanceIn(*scroll) >= frame().height() ? State::pulling : State::idle;
    updateAlpha();
}

void RefreshControl::scrollViewDidEndDragging()
{
    if (m_state == State::pulling)
        start(false);
}

void RefreshControl::updateAlpha()
{
    if (!m_followsPull || m_state == State::refreshing) {
        setAlpha(1);
        return;
    }
    const double height = frame().height();
    setAlpha(height > 0 ? std::clamp(pullDistance() / height, 0.0, 1.0) : 0);
}

void RefreshControl::layoutSubviews()
{
    const Rect area = bounds();
    const Size size = m_indicator->frame().size;
    m_indicator->setFrame({ area.midX() - size.width / 2, area.midY() - size.height / 2, size.width, size.height });
}

std::string RefreshControl::describe() const
{
    static constexpr const char* names[] = { "idle", "pulling", "refreshing" };
    return View::describe() + " " + names[static_cast<int>(m_state)];
}

} // namespace platform::ui
