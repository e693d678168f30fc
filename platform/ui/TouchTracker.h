#pragma once

#include "platform/ui/View.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class NavigationController;
class ScrollView;
class Window;

// What one finger's touch on a window means, worked out as it happens. Until the finger has moved
// past a small slop it may still be a tap; then its first direction decides what it drags: from the
// left edge rightwards the swipe back (of a view with a history of its own that can go back, else of
// the navigation stack), else the first view from the touched one
// up that follows fingers itself or scrolls that way. A lift without a drag is a tap; a quick
// straight stroke that nothing took is a swipe. The control under a finger looks pressed until the
// finger drags or lifts. A finger put down on content that moves by itself holds it, and that touch is
// no tap. Speeds come from the finger's last tenth of a second. Main
// thread only; the window owns it.
class TouchTracker {
public:
    // How far a finger may wander and still tap, in points.
    static constexpr double tapSlop = 8;
    // How wide the strip along the left edge is where the swipe back starts.
    static constexpr double edgeWidth = 20;
    // Let go past this share of the width, or faster than edgeFlickSpeed, the swipe back pops.
    static constexpr double edgePopShare = 0.35;
    static constexpr double edgeFlickSpeed = 500;
    // A stroke is a swipe only when it takes at most this long and runs along one axis, at least
    // this many times as far as across it.
    static constexpr double swipeSeconds = 0.5;
    static constexpr double swipeStraightness = 2;
    // The speed of a lift is the finger's over this last stretch of time; a finger that rested this
    // long before lifting has none.
    static constexpr double speedSampleSeconds = 0.1;
    static constexpr double restingSeconds = 0.06;
    // No finger moves faster than this, in points per second.
    static constexpr double fastestSpeed = 8000;

    explicit TouchTracker(Window& window);
    ~TouchTracker();

    // `seconds` is when it happened on any steady clock; only the time between them counts.
    void down(Point point, double seconds);
    void moved(Point point, double seconds);
    // Answers whether a view took the touch (a tap, a drag, a swipe).
    bool up(Point point, double seconds, int tapCount);
    // The touch goes without meaning anything: a drag ends where it is, without speed.
    void cancel();
    bool isTouching() const { return m_touching; }

    // The finger's speed at `seconds` from where it went since it came down, in points per second.
    static Point speedOf(const std::vector<std::pair<double, Point>>& samples, double seconds);

private:
    enum class Kind { undecided, scrolling, following, swipingBack, stroking };

    void decide(Point point);
    void unpress();
    bool startSwipeBack();
    void release(Point velocity);
    void reset();

    Window& m_window;
    bool m_touching { false };
    Kind m_kind { Kind::undecided };
    std::shared_ptr<View> m_touched;
    Point m_start;
    double m_startSeconds { 0 };
    // Where the scroll view's drag counts from: where the finger passed the slop, so the content does
    // not jump by it.
    Point m_dragOrigin;
    std::vector<std::pair<double, Point>> m_samples;
    std::weak_ptr<ScrollView> m_scroll;
    std::weak_ptr<View> m_follower;
    std::weak_ptr<NavigationController> m_navigation;
    // A view with a history of its own that takes the swipe back instead.
    std::weak_ptr<View> m_historyView;
    // Scroll views whose motion the finger stopped when it came down.
    std::vector<std::weak_ptr<ScrollView>> m_held;
    // The control under the finger, which looks pressed until the finger leaves it or lifts.
    std::weak_ptr<View> m_pressed;
};

} // namespace platform::ui
