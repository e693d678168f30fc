#include "platform/ui/ScrollView.h"

#include "platform/core/Environment.h"
#include "platform/ui/RefreshControl.h"

#include <cmath>
#include <cstdio>

namespace platform::ui {

namespace {

// A page boundary reached to within this is on the page (offsets are sums of doubles).
constexpr double pageTolerance = 1e-6;

double settledPage(double page, double moved, double pageLength)
{
    // A drag past a third of a page goes on to the next boundary its way; a shorter one falls back.
    if (moved > pageLength / 3)
        return std::ceil(page - pageTolerance);
    if (moved < -pageLength / 3)
        return std::floor(page + pageTolerance);
    return std::round(page);
}

} // namespace

ScrollView::ScrollView(Rect frame)
    : View(frame)
{
    setClipsToBounds(true);
}

ScrollView::~ScrollView()
{
    if (auto loop = m_animationLoop.lock(); loop && m_animationTask)
        loop->cancel(m_animationTask);
}

void ScrollView::setContentSize(Size size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    placeRefreshControls();
}

void ScrollView::setContentInset(EdgeInsets insets)
{
    m_contentInset = insets;
    placeRefreshControls();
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

void ScrollView::drag(Point translation)
{
    auto keep = weak_from_this().lock();
    cancelScrollingAnimation();
    const Point start = contentOffset();

    m_dragging = true;
    willBeginDragging();
    if (onWillBeginDragging)
        onWillBeginDragging(*this);

    // The finger carries the content along each axis that scrolls; past the ends only when bouncing.
    Point moved { start.x - translation.x, start.y - translation.y };
    const Point clamped = clampedOffset(moved);
    if (!canScroll(ScrollAxis::horizontal) || !m_bounces)
        moved.x = canScroll(ScrollAxis::horizontal) ? clamped.x : start.x;
    if (!canScroll(ScrollAxis::vertical) || !m_bounces)
        moved.y = canScroll(ScrollAxis::vertical) ? clamped.y : start.y;
    if (moved != contentOffset())
        applyContentOffset(moved);

    m_dragging = false;
    if (onDidEndDragging)
        onDidEndDragging(*this, true);
    // A refresh control pulled far enough starts here and may widen the insets the settle respects.
    for (auto* control : { m_refreshHeader.get(), m_loadMoreFooter.get() }) {
        if (control)
            control->scrollViewDidEndDragging();
    }

    m_decelerating = true;
    if (const Point rest = restingOffset(start); rest != contentOffset())
        applyContentOffset(rest);
    m_decelerating = false;
    didEndDecelerating();
    if (onDidEndDecelerating)
        onDidEndDecelerating(*this);
}

Point ScrollView::restingOffset(Point start) const
{
    Point offset = contentOffset();
    if (m_pagingEnabled) {
        const Point minimum = minimumContentOffset();
        const Size page = pagingSize();
        if (page.width > 0)
            offset.x = minimum.x + page.width * settledPage((offset.x - minimum.x) / page.width, offset.x - start.x, page.width);
        if (page.height > 0)
            offset.y = minimum.y
                + page.height * settledPage((offset.y - minimum.y) / page.height, offset.y - start.y, page.height);
    }
    return clampedOffset(offset);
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
