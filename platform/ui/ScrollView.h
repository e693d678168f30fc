#pragma once

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

#include "platform/ui/ScrollMotion.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {

class RefreshControl;

// A view larger on the inside than on the outside. The content offset is the view's bounds origin,
// so children placed in content coordinates move (when drawn and when touched) as it changes; the
// view clips to its bounds.
//
// A finger's drag comes from the window as it happens: will-begin-dragging, the content following the
// finger (past its ends less and less, when it bounces), did-end-dragging when the finger lifts, and
// then the content moves by itself on the run loop's clock: it coasts on with the finger's speed and
// slows as the phone's does, springs back inside when it went past an end, or lands on a page when
// paging; did-end-decelerating comes when it rests. A whole drag at once (drag(), for tours and tests)
// is let go without speed and has settled when it returns. Setting the offset in code stops any such
// motion and reports did-scroll (as the phone does) but no drag callbacks; an animated offset takes
// its new value at once and reports did-end-scrolling-animation when the animation's time on the run
// loop's clock is up.
//
// The callbacks get the scroll view itself, so a closure never needs to hold a pointer to the view
// that holds the closure. Main thread only.
class ScrollView : public View {
public:
    // How long an animated offset change takes.
    static constexpr double scrollAnimationDuration = 0.3;
    // How often content that moves by itself takes its next place: a frame of the display.
    static constexpr double motionFrameSeconds = 1.0 / 60;
    // A finger let go faster than this (points per second) turns a paging view's page its way,
    // however short its drag.
    static constexpr double pageFlickSpeed = 300;
    // How far the wheel must move a paging view's content to turn its page.
    static constexpr double wheelPageDistance = 30;
    // How long the wheel may rest and still go on with a pull at a list's end.
    static constexpr double wheelPullPauseSeconds = 0.5;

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

    // Whether a finger carries the content now; whether it moves by itself after a drag.
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_motion.has_value(); }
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
    // A finger's drag as it happens: beginDragging when it starts to carry the content, dragTo with
    // its translation since then (positive is right and down) each time it moves, endDragging with its
    // speed in points per second (the same way round) when it lifts.
    void beginDragging();
    void dragTo(Point translation);
    void endDragging(Point velocity);
    // A finger put down on content that moves by itself holds it where it is (answers whether it
    // did); lifted again without a drag, it lets go and the content settles from there.
    bool holdMotion();
    void letGo();
    // A finger's whole drag at once: the content moves by exactly `translation`, past its ends as far
    // as that when it bounces, and is let go without speed; it has settled when this returns.
    void drag(Point translation);
    // The mouse wheel, `delta` in points of content (positive shows what lies right and below): a
    // paging view turns one page for each wheelPageDistance, any other moves at once within its ends;
    // wheeling on at the end of a list pulls its load-more footer as a finger would. Answers whether it
    // took the wheel.
    bool scrollByWheel(Point delta);
    // Brings the content inside its ends again after they moved (a refresh control's room given
    // back, rows gone): at once when nothing moves it; content that moves by itself or that a finger
    // holds gets there when it rests or is let go.
    void comeBackInside();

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
    struct Drag {
        // The offset where the finger started, and where it would carry the content without ends.
        Point start;
        Point origin;
        Point applied;
        // Moves exactly with the translation, past the ends too (a whole drag at once).
        bool exact { false };
    };
    struct Motion {
        ScrollMotion x;
        ScrollMotion y;
        double startTime { 0 };
        // The page it lands on, when paging.
        std::optional<Point> page;
    };

    void applyContentOffset(Point offset);
    void cancelScrollingAnimation();
    void finishScrollingAnimation();
    void release(Point velocity, bool settleNow);
    // The content moves by itself from where it is at `velocity` (content points per second).
    void startMotion(Point velocity, std::optional<Point> page = std::nullopt);
    void scheduleMotionFrame();
    void motionFrame();
    // Stops the motion where it is; with `rested`, it reports its rest.
    void stopMotion(bool rested);
    // The page a paging view lands on when let go at `velocity` after a drag from `start`.
    Point pageToLandOn(Point start, Point velocity) const;
    // The page boundary nearest to `offset`, within the ends.
    Point pageNearest(Point offset) const;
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
    // Between the finger's lift and the start of the motion: refresh controls start then.
    bool m_releasing { false };
    std::optional<Drag> m_drag;
    std::optional<Motion> m_motion;
    core::RunLoop::TaskId m_motionTask { 0 };
    std::weak_ptr<core::RunLoop> m_animationLoop;
    core::RunLoop::TaskId m_animationTask { 0 };
    // The wheel's turn past the end of a list, and when it last turned.
    double m_wheelPull { 0 };
    double m_wheelPullTime { 0 };
    double m_wheelPaging { 0 };
    std::shared_ptr<RefreshControl> m_refreshHeader;
    std::shared_ptr<RefreshControl> m_loadMoreFooter;
};

} // namespace platform::ui
