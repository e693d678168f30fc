#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace platform::ui {

class ActivityIndicator;
class ScrollView;

// A strip at one end of a scroll view's content that starts an action when the content is dragged
// past that end by more than the strip's height and let go, or when told to by code. While
// refreshing it widens the scroll view's inset on its end so it stays in sight; endRefreshing gives
// the room back. The action runs once per start, on the run loop's next turn (after the drag that
// started it has settled). There is no end-of-list state.
//
// Attach one with ScrollView::setRefreshHeader or setLoadMoreFooter. Main thread only.
class RefreshControl : public View {
public:
    enum class State { idle, pulling, refreshing };
    using Action = std::function<void()>;

    static constexpr double defaultHeight = 54;

    State state() const { return m_state; }
    bool isRefreshing() const { return m_state == State::refreshing; }
    // Shows the control, holds it open and runs the action; nothing when already refreshing.
    void beginRefreshing();
    // Closes the control; the content slides back inside its ends.
    void endRefreshing();

    void setAction(Action action) { m_action = std::move(action); }
    // With it on, the control fades in with the pull (fully opaque at the trigger distance).
    bool automaticallyChangesAlpha() const { return m_followsPull; }
    void setAutomaticallyChangesAlpha(bool follows);
    // How far past its end the content is pulled now, in points.
    double pullDistance() const;

    std::string describe() const override;
    void layoutSubviews() override;

protected:
    RefreshControl(Action action, double height);

    ScrollView* scrollView() const;
    // The control's own geometry, in its scroll view's content coordinates.
    virtual Rect frameInScrollView(const ScrollView& scroll) const = 0;
    virtual double pullDistanceIn(const ScrollView& scroll) const = 0;
    // Widens the inset on the control's end by `extent` (negative gives it back) and, when asked,
    // scrolls the control into sight.
    virtual void holdOpen(ScrollView& scroll, double extent, bool reveal) = 0;
    // The room holding the control open takes (at least its height).
    virtual double openExtent(const ScrollView&) const { return frame().height(); }
    // What holding the control open adds to its end's inset now (0 unless refreshing).
    double heldExtent() const { return m_heldExtent; }

private:
    friend class ScrollView;
    void place();
    void scrollViewDidScroll();
    void scrollViewDidEndDragging();
    void updateAlpha();
    void start(bool reveal);

    Action m_action;
    State m_state { State::idle };
    bool m_followsPull { false };
    double m_heldExtent { 0 };
    std::shared_ptr<ActivityIndicator> m_indicator;
};

} // namespace platform::ui
