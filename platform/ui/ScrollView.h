#pragma once

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace platform::ui {

class RefreshControl;

enum class ScrollAxis { horizontal, vertical };

// A view larger on the inside than on the outside. The content offset is the view's bounds origin,
// so children placed in content coordinates move (when drawn and when touched) as it changes; the
// view clips to its bounds.
//
// Input comes as whole drags from the window (Window::sendDrag): will-begin-dragging, the move,
// did-end-dragging, then the settle (a paging view lands on a page, any view comes back inside its
// content) and did-end-decelerating. Deceleration takes no time here: a drag is over, settled and
// reported when drag() returns. Setting the offset in code reports did-scroll (as the phone does) but
// no drag callbacks; an animated offset takes its new value at once and reports
// did-end-scrolling-animation when the animation's time on the run loop's clock is up.
//
// The callbacks get the scroll view itself, so a closure never needs to hold a pointer to the view
// that holds the closure. Main thread only.
class ScrollView : public View {
public:
    // How long an animated offset change takes.
    static constexpr double scrollAnimationDuration = 0.3;

    explicit ScrollView(Rect frame = {});
    ~ScrollView() override;

    std::string className() const override { return "ScrollView"; }

    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    EdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(EdgeInsets insets);
    // Where the content rests: from minus the leading insets to the content's end plus the trailing
    // insets (never below the minimum).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    // Whether a drag may carry the content past its ends (it springs back when the drag ends).
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    // Bounce along an axis even when the content fits (so a short list can still be pulled).
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounces) { m_alwaysBounceVertical = bounces; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounces) { m_alwaysBounceHorizontal = bounces; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    // The indicators show only while scrolling, so a still picture never has them; kept as set.
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontalIndicator = shows; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVerticalIndicator = shows; }

    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    bool isScrollingAnimated() const { return m_animationTask != 0; }

    std::function<void(ScrollView&)> onDidScroll;
    std::function<void(ScrollView&)> onWillBeginDragging;
    std::function<void(ScrollView&, bool willDecelerate)> onDidEndDragging;
    std::function<void(ScrollView&)> onDidEndDecelerating;
    std::function<void(ScrollView&)> onDidEndScrollingAnimation;

    // Pull-to-refresh above the content and load-more below it; each becomes a subview. Null removes.
    const std::shared_ptr<RefreshControl>& refreshHeader() const { return m_refreshHeader; }
    void setRefreshHeader(std::shared_ptr<RefreshControl> header);
    const std::shared_ptr<RefreshControl>& loadMoreFooter() const { return m_loadMoreFooter; }
    void setLoadMoreFooter(std::shared_ptr<RefreshControl> footer);

    // Input. Whether a drag along `axis` would move the content (the window asks before handing one).
    bool canScroll(ScrollAxis axis) const;
    // A finger's whole drag: `translation` is how far it moved (positive is right and down).
    void drag(Point translation);

    void layoutSubviews() override;
    std::string describe() const override;

protected:
    // Hooks for the lists built on this view; each runs before the matching public callback.
    virtual void contentOffsetDidChange() { }
    virtual void willBeginDragging() { }
    virtual void didEndDecelerating() { }
    virtual void didEndScrollingAnimation() { }
    // The distance between pages along each axis; the bounds' size unless a subclass pages otherwise.
    // Pages are counted from the minimum offset.
    virtual Size pagingSize() const { return bounds().size; }

private:
    void applyContentOffset(Point offset);
    void cancelScrollingAnimation();
    void finishScrollingAnimation();
    // Where a drag from `start` that reached the current offset comes to rest.
    Point restingOffset(Point start) const;
    Point clampedOffset(Point offset) const;
    void placeRefreshControls();
    void replaceRefreshControl(std::shared_ptr<RefreshControl>& slot, std::shared_ptr<RefreshControl> control);

    Size m_contentSize;
    EdgeInsets m_contentInset;
    bool m_pagingEnabled { false };
    bool m_bounces { true };
    bool m_alwaysBounceVertical { false };
    bool m_alwaysBounceHorizontal { false };
    bool m_scrollEnabled { true };
    bool m_showsHorizontalIndicator { true };
    bool m_showsVerticalIndicator { true };
    bool m_dragging { false };
    bool m_decelerating { false };
    std::weak_ptr<core::RunLoop> m_animationLoop;
    core::RunLoop::TaskId m_animationTask { 0 };
    std::shared_ptr<RefreshControl> m_refreshHeader;
    std::shared_ptr<RefreshControl> m_loadMoreFooter;
};

} // namespace platform::ui
