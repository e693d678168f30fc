#include "platform/ui/ScrollView.h"

#include "platform/core/Environment.h"
#include "platform/ui/RefreshControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform::ui {

namespace {

// A page boundary reached to within this is on the page (offsets are sums of doubles).
constexpr double pageTolerance = 1e-6;
// How strongly content pulled past an end resists the finger (the phone's rubber band).
constexpr double rubberBandResistance = 0.55;
// The farthest content that coasts into an end goes past it, as a share of the view's size.
constexpr double overshootShare = 0.25;

double settledPage(double page, double moved, double pageLength)
{
    // A drag past a third of a page goes on to the next boundary its way; a shorter one falls back.
    if (moved > pageLength / 3)
        return std::ceil(page - pageTolerance);
    if (moved < -pageLength / 3)
        return std::floor(page + pageTolerance);
    return std::round(page);
}

// The page that a paging axis lands on, let go at `page` (in pages from the first) after moving
// `moved` points at `speed`: a flick turns the page its way, a slow release goes by the distance.
double landingPage(double page, double moved, double speed, double pageLength)
{
    if (speed > ScrollView::pageFlickSpeed)
        return std::ceil(page - pageTolerance);
    if (speed < -ScrollView::pageFlickSpeed)
        return std::floor(page + pageTolerance);
    return settledPage(page, moved, pageLength);
}

// Where content that the finger would carry to `free` shows when it resists beyond [low, high]: the
// farther past an end, the less it follows, never more than `size` past it.
double rubberBanded(double free, double low, double high, double size)
{
    const auto band = [size](double past) {
        return size > 0 ? (1 - 1 / (past * rubberBandResistance / size + 1)) * size : 0;
    };
    if (free < low)
        return low - band(low - free);
    if (free > high)
        return high + band(free - high);
    return free;
}

} // namespace

ScrollView::ScrollView(Rect frame)
    : View(frame)
{
    setClipsToBounds(true);
}

ScrollView::~ScrollView()
{
    if (auto loop = m_animationLoop.lock()) {
        if (m_animationTask)
            loop->cancel(m_animationTask);
        if (m_motionTask)
            loop->cancel(m_motionTask);
    }
}

void ScrollView::setContentSize(Size size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    placeRefreshControls();
    // Content that moves by itself comes to rest within the new ends.
    if (m_motion)
        comeBackInside();
}

void ScrollView::setContentInset(EdgeInsets insets)
{
    m_contentInset = insets;
    placeRefreshControls();
    if (m_motion)
        comeBackInside();
}

Point ScrollView::minimumContentOffset() const
{
    return { -m_contentInset.left, -m_contentInset.top };
}

Point ScrollView::maximumContentOffset() const
{
    const Point minimum = minimumContentOffset();
    const Size size = bounds().size;
    return { std::max(minimum.x, m_contentSize.width + m_contentInset.right - size.width),
        std::max(minimum.y, m_contentSize.height + m_contentInset.bottom - size.height) };
}

Point ScrollView::clampedOffset(Point offset) const
{
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    return { std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y) };
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    cancelScrollingAnimation();
    stopMotion(false);
    if (offset == contentOffset())
        return;
    applyContentOffset(offset);
    if (!animated)
        return;
    auto loop = core::Environment::current().runLoop;
    m_animationLoop = loop;
    m_animationTask = loop->schedule(scrollAnimationDuration, [weak = weak_from_this()] {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) {
            self->m_animationTask = 0;
            self->finishScrollingAnimation();
        }
    });
}

void ScrollView::cancelScrollingAnimation()
{
    if (!m_animationTask)
        return;
    if (auto loop = m_animationLoop.lock())
        loop->cancel(m_animationTask);
    m_animationTask = 0;
}

void ScrollView::finishScrollingAnimation()
{
    auto keep = weak_from_this().lock();
    didEndScrollingAnimation();
    if (onDidEndScrollingAnimation)
        onDidEndScrollingAnimation(*this);
}

void ScrollView::applyContentOffset(Point offset)
{
    auto keep = weak_from_this().lock();
    setBoundsOrigin(offset);
    contentOffsetDidChange();
    for (auto* control : { m_refreshHeader.get(), m_loadMoreFooter.get() }) {
        if (control)
            control->scrollViewDidScroll();
    }
    if (onDidScroll)
        onDidScroll(*this);
}

bool ScrollView::canScroll(ScrollAxis axis) const
{
    if (!m_scrollEnabled)
        return false;
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    if (axis == ScrollAxis::vertical)
        return maximum.y > minimum.y || (m_bounces && m_alwaysBounceVertical);
    return maximum.x > minimum.x || (m_bounces && m_alwaysBounceHorizontal);
}

void ScrollView::beginDragging()
{
    auto keep = weak_from_this().lock();
    cancelScrollingAnimation();
    stopMotion(false);
    const Point start = contentOffset();
    m_drag = Drag { start, start, start, false };
    m_dragging = true;
    willBeginDragging();
    if (onWillBeginDragging)
        onWillBeginDragging(*this);
}

void ScrollView::dragTo(Point translation)
{
    if (!m_drag)
        return;
    auto keep = weak_from_this().lock();
    Drag& drag = *m_drag;
    // Code that moved the content meanwhile moved where the finger holds it.
    const Point now = contentOffset();
    if (now != drag.applied) {
        drag.origin.x += now.x - drag.applied.x;
        drag.origin.y += now.y - drag.applied.y;
    }
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    const Size size = bounds().size;
    const auto follow = [&](ScrollAxis axis, double origin, double moved, double low, double high, double extent,
                            double current) {
        if (!canScroll(axis))
            return current;
        const double free = origin - moved;
        if (!m_bounces)
            return std::clamp(free, low, high);
        return drag.exact ? free : rubberBanded(free, low, high, extent);
    };
    const Point moved { follow(ScrollAxis::horizontal, drag.origin.x, translation.x, minimum.x, maximum.x, size.width, now.x),
        follow(ScrollAxis::vertical, drag.origin.y, translation.y, minimum.y, maximum.y, size.height, now.y) };
    drag.applied = moved;
    if (moved != now)
        applyContentOffset(moved);
}

void ScrollView::endDragging(Point velocity)
{
    release(velocity, false);
}

void ScrollView::drag(Point translation)
{
    auto keep = weak_from_this().lock();
    beginDragging();
    m_drag->exact = true;
    dragTo(translation);
    release({}, true);
}

void ScrollView::release(Point velocity, bool settleNow)
{
    if (!m_drag)
        return;
    auto keep = weak_from_this().lock();
    const Point start = m_drag->start;
    m_dragging = false;
    m_releasing = true;
    if (onDidEndDragging)
        onDidEndDragging(*this, true);
    // A refresh control pulled far enough starts here and may widen the insets the content rests in.
    for (auto* control : { m_refreshHeader.get(), m_loadMoreFooter.get() }) {
        if (control)
            control->scrollViewDidEndDragging();
    }
    m_releasing = false;
    m_drag.reset();
    // The finger's speed, on the axes it moves the content along; the content moves against it.
    const Point speed { canScroll(ScrollAxis::horizontal) ? -velocity.x : 0, canScroll(ScrollAxis::vertical) ? -velocity.y : 0 };
    std::optional<Point> page;
    if (m_pagingEnabled)
        page = pageToLandOn(start, speed);
    startMotion(speed, page);
    if (settleNow)
        stopMotion(true);
}

Point ScrollView::pageToLandOn(Point start, Point velocity) const
{
    Point offset = contentOffset();
    const Point minimum = minimumContentOffset();
    const Size page = pagingSize();
    if (page.width > 0)
        offset.x = minimum.x
            + page.width * landingPage((offset.x - minimum.x) / page.width, offset.x - start.x, velocity.x, page.width);
    if (page.height > 0)
        offset.y = minimum.y
            + page.height * landingPage((offset.y - minimum.y) / page.height, offset.y - start.y, velocity.y, page.height);
    return clampedOffset(offset);
}

Point ScrollView::pageNearest(Point offset) const
{
    const Point minimum = minimumContentOffset();
    const Size page = pagingSize();
    if (page.width > 0)
        offset.x = minimum.x + page.width * std::round((offset.x - minimum.x) / page.width);
    if (page.height > 0)
        offset.y = minimum.y + page.height * std::round((offset.y - minimum.y) / page.height);
    return clampedOffset(offset);
}

void ScrollView::startMotion(Point velocity, std::optional<Point> page)
{
    auto keep = weak_from_this().lock();
    const Point from = contentOffset();
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    const Size size = bounds().size;
    const Size paging = pagingSize();
    const auto axisMotion = [&](double position, double speed, double low, double high, double pageLength,
                                std::optional<double> target, double extent) {
        if (target && pageLength > 0)
            return ScrollMotion::springing(position, speed, std::clamp(*target, low, high), ScrollMotion::pagingStiffness);
        return ScrollMotion::coasting(position, speed, low, high, m_bounces, extent * overshootShare);
    };
    Motion motion {
        axisMotion(from.x, velocity.x, minimum.x, maximum.x, paging.width, page ? std::optional(page->x) : std::nullopt, size.width),
        axisMotion(from.y, velocity.y, minimum.y, maximum.y, paging.height, page ? std::optional(page->y) : std::nullopt, size.height),
        core::Environment::current().runLoop->now(),
        page,
    };
    const bool wasMoving = m_motion.has_value();
    m_motion = std::move(motion);
    if (!wasMoving || !m_motionTask)
        scheduleMotionFrame();
}

void ScrollView::scheduleMotionFrame()
{
    auto loop = core::Environment::current().runLoop;
    m_animationLoop = loop;
    m_motionTask = loop->schedule(motionFrameSeconds, [weak = weak_from_this()] {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) {
            self->m_motionTask = 0;
            self->motionFrame();
        }
    });
}

void ScrollView::motionFrame()
{
    if (!m_motion)
        return;
    auto keep = weak_from_this().lock();
    const double elapsed = core::Environment::current().runLoop->now() - m_motion->startTime;
    if (m_motion->x.isFinishedAt(elapsed) && m_motion->y.isFinishedAt(elapsed)) {
        stopMotion(true);
        return;
    }
    const Point next { m_motion->x.positionAt(elapsed), m_motion->y.positionAt(elapsed) };
    if (next != contentOffset())
        applyContentOffset(next);
    // A did-scroll callback may have stopped it, or started another.
    if (m_motion && !m_motionTask)
        scheduleMotionFrame();
}

void ScrollView::stopMotion(bool rested)
{
    if (!m_motion)
        return;
    auto keep = weak_from_this().lock();
    if (m_motionTask) {
        if (auto loop = m_animationLoop.lock())
            loop->cancel(m_motionTask);
        m_motionTask = 0;
    }
    const Point rest { m_motion->x.restingPosition(), m_motion->y.restingPosition() };
    m_motion.reset();
    if (!rested)
        return;
    if (rest != contentOffset())
        applyContentOffset(rest);
    didEndDecelerating();
    if (onDidEndDecelerating)
        onDidEndDecelerating(*this);
}

bool ScrollView::holdMotion()
{
    if (!m_motion)
        return false;
    stopMotion(false);
    return true;
}

void ScrollView::letGo()
{
    if (m_drag || m_motion)
        return;
    // Held between two pages or past an end, it settles from where it was held.
    startMotion({}, m_pagingEnabled ? std::optional(pageNearest(contentOffset())) : std::nullopt);
}

void ScrollView::comeBackInside()
{
    if (m_drag || m_releasing)
        return;
    if (m_motion) {
        // From where it is now, at the speed it has now, towards the new ends.
        const double elapsed = core::Environment::current().runLoop->now() - m_motion->startTime;
        const Point speed { m_motion->x.velocityAt(elapsed), m_motion->y.velocityAt(elapsed) };
        const auto page = m_motion->page;
        startMotion(speed, page ? std::optional(clampedOffset(*page)) : std::nullopt);
        return;
    }
    if (const Point inside = clampedOffset(contentOffset()); inside != contentOffset())
        applyContentOffset(inside);
}

bool ScrollView::scrollByWheel(Point delta)
{
    if (m_drag)
        return false;
    if (!canScroll(ScrollAxis::horizontal))
        delta.x = 0;
    if (!canScroll(ScrollAxis::vertical))
        delta.y = 0;
    if (delta.x == 0 && delta.y == 0)
        return false;
    auto keep = weak_from_this().lock();
    const auto loop = core::Environment::current().runLoop;
    const Size paging = pagingSize();
    if (m_pagingEnabled && (paging.width > 0 || paging.height > 0)) {
        // Each turn's worth goes on from the page it is on its way to.
        m_wheelPaging += std::abs(delta.x) >= std::abs(delta.y) ? delta.x : delta.y;
        if (std::abs(m_wheelPaging) < wheelPageDistance)
            return true;
        const double step = m_wheelPaging > 0 ? 1 : -1;
        m_wheelPaging = 0;
        Point page = m_motion && m_motion->page ? *m_motion->page : contentOffset();
        if (paging.width > 0 && delta.x != 0)
            page.x += step * paging.width;
        if (paging.height > 0 && delta.y != 0)
            page.y += step * paging.height;
        page = pageNearest(page);
        if (page == contentOffset() && !m_motion)
            return true;
        if (!m_motion) {
            willBeginDragging();
            if (onWillBeginDragging)
                onWillBeginDragging(*this);
            if (onDidEndDragging)
                onDidEndDragging(*this, true);
        }
        startMotion({}, page);
        return true;
    }
    stopMotion(false);
    const Point before = contentOffset();
    const Point wanted { before.x + delta.x, before.y + delta.y };
    const Point inside = clampedOffset(wanted);
    if (inside != before)
        applyContentOffset(inside);
    // Past the end of a list the wheel pulls the footer, as far as it turns, until it would start.
    // Only from the end: the turn that brings the content there is no pull yet.
    const double past = wanted.y - inside.y;
    const auto footer = m_loadMoreFooter;
    if (past <= 0 || !footer || footer->isRefreshing() || before.y < maximumContentOffset().y) {
        m_wheelPull = 0;
        return inside != before;
    }
    if (loop->now() - m_wheelPullTime > wheelPullPauseSeconds)
        m_wheelPull = 0;
    m_wheelPullTime = loop->now();
    m_wheelPull += past;
    if (m_wheelPull >= footer->frame().height()) {
        m_wheelPull = 0;
        footer->beginRefreshing();
    }
    return true;
}

void ScrollView::setRefreshHeader(std::shared_ptr<RefreshControl> header)
{
    replaceRefreshControl(m_refreshHeader, std::move(header));
}

void ScrollView::setLoadMoreFooter(std::shared_ptr<RefreshControl> footer)
{
    replaceRefreshControl(m_loadMoreFooter, std::move(footer));
}

void ScrollView::replaceRefreshControl(std::shared_ptr<RefreshControl>& slot, std::shared_ptr<RefreshControl> control)
{
    if (slot == control)
        return;
    if (slot)
        slot->removeFromSuperview();
    slot = std::move(control);
    if (slot) {
        // Pulling needs room to move even when the content is short.
        setAlwaysBounceVertical(true);
        addSubview(slot);
        placeRefreshControls();
    }
}

void ScrollView::placeRefreshControls()
{
    for (auto* control : { m_refreshHeader.get(), m_loadMoreFooter.get() }) {
        if (control)
            control->place();
    }
}

void ScrollView::layoutSubviews()
{
    placeRefreshControls();
}

std::string ScrollView::describe() const
{
    std::string line = View::describe();
    char state[96];
    const Point offset = contentOffset();
    std::snprintf(state, sizeof state, " offset=(%g,%g) content=%gx%g", offset.x, offset.y, m_contentSize.width,
        m_contentSize.height);
    line += state;
    if (m_pagingEnabled)
        line += " paging";
    if (!m_scrollEnabled)
        line += " no-scroll";
    return line;
}

} // namespace platform::ui
