/*
 * Follows one finger from down() to up() or cancel() and passes its movement to at most one
 * target. down() finds the touched view; the first move past the slop makes decide() choose
 * m_kind, which then stays fixed until the touch ends. From there moved() feeds the chosen target,
 * and both endings go through release(), which clears the state before it tells the target, so a
 * callback finds the tracker idle. Targets are weak pointers locked at each use, since a view may
 * go away in mid-drag; the touched view alone is held strongly. Moves and lifts without a down()
 * before them are ignored.
 */
#include "platform/ui/TouchTracker.h"

#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

Point difference(Point to, Point from)
{
    return { to.x - from.x, to.y - from.y };
}

// The direction of a quick straight stroke, or none.
std::optional<SwipeDirection> swipeDirection(Point translation, double seconds)
{
    // Both limits are inclusive: a stroke of exactly 0.5 seconds still counts.
    if (seconds > TouchTracker::swipeSeconds)
        return std::nullopt;
    const double across = std::abs(translation.x);
    const double down = std::abs(translation.y);
    // With a straightness of 2, a translation of (-60, 25) is a swipe left, as 60 >= 50. One of
    // (-60, 40) is too slanted: neither 60 >= 80 nor 40 >= 120 holds.
    if (across >= down * TouchTracker::swipeStraightness)
        return translation.x < 0 ? SwipeDirection::left : SwipeDirection::right;
    if (down >= across * TouchTracker::swipeStraightness)
        return translation.y < 0 ? SwipeDirection::up : SwipeDirection::down;
    return std::nullopt;
}

} // namespace

TouchTracker::TouchTracker(Window& window)
    : m_window(window)
{
}

TouchTracker::~TouchTracker() = default;

Point TouchTracker::speedOf(const std::vector<std::pair<double, Point>>& samples, double seconds)
{
    if (samples.size() < 2)
        return {};
    const Point last = samples.back().second;
    // A finger that rested before it lifted has no speed, however it moved before: it rests from the
    // first of the samples at its last place.
    auto arrived = samples.rbegin();
    // Walks back over the samples at the final place. With x = 10 at 0.00, 50 at 0.05 and 50 at
    // 0.10, and a lift at 0.12, it stops at the 0.05 sample; the finger then rested 0.07 seconds,
    // more than 0.06, so the speed is zero.
    while (std::next(arrived) != samples.rend() && std::next(arrived)->second == last)
        ++arrived;
    // Reaching the oldest sample means the finger never left its place.
    if (std::next(arrived) == samples.rend() || seconds - arrived->first > restingSeconds)
        return {};
    // Over the last stretch, from the first sample inside it (or the last one before it).
    auto first = std::find_if(samples.begin(), samples.end(), [&](const auto& sample) { return sample.first >= seconds - speedSampleSeconds; });
    // The step back gives the stretch a full start: for a lift at 1.00 with samples at 0.85, 0.95
    // and 1.00, the search finds 0.95 and the speed is measured from 0.85.
    if (first != samples.begin())
        --first;
    const double elapsed = samples.back().first - first->first;
    // Samples that share one time would divide by zero below.
    if (elapsed <= 0)
        return {};
    const auto limited = [](double speed) { return std::clamp(speed, -fastestSpeed, fastestSpeed); };
    return { limited((last.x - first->second.x) / elapsed), limited((last.y - first->second.y) / elapsed) };
}

void TouchTracker::down(Point point, double seconds)
{
    // A second down without a lift ends the earlier touch first, so its drag target still gets its
    // ending before the state is overwritten.
    if (m_touching)
        cancel();
    reset();
    m_touching = true;
    m_start = point;
    m_startSeconds = seconds;
    m_samples.emplace_back(seconds, point);
    // The hit test reads frames, so pending layout has to run before it.
    m_window.layoutPass();
    View* hit = m_window.hitTest(point);
    m_touched = hit ? hit->shared_from_this() : nullptr;
    // Content moving by itself stops under the finger, as on the phone.
    for (View* view = hit; view; view = view->superview()) {
        // The walk does not stop at the first match: nested scroll views can all be held by one
        // finger.
        if (auto* scroll = dynamic_cast<ScrollView*>(view); scroll && scroll->holdMotion())
            m_held.push_back(std::static_pointer_cast<ScrollView>(scroll->shared_from_this()));
    }
    // A touch that holds content can't become a tap, so no control is shown as pressed for it.
    if (!m_held.empty())
        return;
    for (View* view = hit; view; view = view->superview()) {
        // A disabled control is passed over, and the nearest enabled one further up is pressed
        // instead.
        if (auto* control = dynamic_cast<Control*>(view); control && control->isEnabled()) {
            control->setHighlighted(true);
            m_pressed = control->shared_from_this();
            break;
        }
    }
}

void TouchTracker::unpress()
{
    // The cast holds because down() stores nothing but a Control here. A control destroyed in the
    // meantime fails the lock and is just forgotten.
    if (const auto pressed = m_pressed.lock())
        static_cast<Control*>(pressed.get())->setHighlighted(false);
    m_pressed.reset();
}

void TouchTracker::moved(Point point, double seconds)
{
    if (!m_touching)
        return;
    // Recorded even within the slop, because the speed and the final translation are read from
    // these samples.
    m_samples.emplace_back(seconds, point);
    if (m_kind == Kind::undecided) {
        const Point moved = difference(point, m_start);
        // Straight distance from the start, not the length of the path: (5, 6) is about 7.8 and
        // may still be a tap, (6, 6) is about 8.5 and decides the touch.
        if (std::hypot(moved.x, moved.y) <= tapSlop)
            return;
        decide(point);
    }
    // There is no return after decide(), so the move that settles the touch also reaches its new
    // target.
    const Point translation = difference(point, m_start);
    switch (m_kind) {
    case Kind::scrolling:
        if (const auto scroll = m_scroll.lock())
            scroll->dragTo(difference(point, m_dragOrigin));
        break;
    case Kind::following:
        if (const auto follower = m_follower.lock())
            follower->dragMoved(translation);
        break;
    case Kind::swipingBack:
        if (const auto navigation = m_navigation.lock())
            navigation->updateInteractivePop(translation.x);
        break;
    case Kind::undecided:
    case Kind::stroking:
        break;
    }
}

// Runs once per touch, since every way out leaves m_kind other than undecided. Stroking is the
// fallback when nothing takes the drag.
void TouchTracker::decide(Point point)
{
    unpress();
    const Point moved = difference(point, m_start);
    const ScrollAxis axis = std::abs(moved.x) >= std::abs(moved.y) ? ScrollAxis::horizontal : ScrollAxis::vertical;
    m_kind = Kind::stroking;
    // startSwipeBack() comes last in the condition because it can already begin the pop; the
    // cheaper tests must have passed by then.
    if (axis == ScrollAxis::horizontal && moved.x > 0 && m_start.x <= edgeWidth && startSwipeBack()) {
        m_kind = Kind::swipingBack;
        return;
    }
    for (View* view = m_touched.get(); view; view = view->superview()) {
        auto keep = view->shared_from_this();
        // Each view is asked to follow before it is tried as a scroll view, and inner views come
        // before outer ones, so a scroll view inside a following view wins.
        if (view->beginsDrag(axis)) {
            m_kind = Kind::following;
            m_follower = keep;
            return;
        }
        if (auto* scroll = dynamic_cast<ScrollView*>(view); scroll && scroll->canScroll(axis)) {
            m_kind = Kind::scrolling;
            m_scroll = std::static_pointer_cast<ScrollView>(keep);
            // The content moves from the moment the finger passed the slop: what went beyond it counts.
            const double distance = std::hypot(moved.x, moved.y);
            // From (100, 100) to (100, 120) the distance is 20 and the origin becomes (100, 108),
            // so the first drag is 12 points, not 20. The distance can't be zero, as moved() calls
            // this only beyond the slop.
            m_dragOrigin = { m_start.x + moved.x / distance * tapSlop, m_start.y + moved.y / distance * tapSlop };
            scroll->beginDragging();
            return;
        }
    }
}

// On success exactly one of m_historyView and m_navigation is set, and release() tells the two
// cases apart by that. A history view hears nothing until the finger lifts.
bool TouchTracker::startSwipeBack()
{
    for (View* view = m_touched.get(); view; view = view->superview()) {
        if (view->canGoBackBySwipe()) {
            m_historyView = view->shared_from_this();
            return true;
        }
    }
    // The stack of the screen on top, when the finger is on that stack's own view (not on something
    // laid over it).
    ViewController* top = m_window.topViewController();
    NavigationController* navigation = top ? top->navigationController() : nullptr;
    if (!navigation || !navigation->isViewLoaded() || !m_touched || !m_touched->isDescendantOf(*navigation->view()))
        return false;
    // When the stack refuses, decide() goes on to look for a view that follows or scrolls.
    if (!navigation->beginInteractivePop())
        return false;
    m_navigation = std::static_pointer_cast<NavigationController>(navigation->shared_from_this());
    return true;
}

bool TouchTracker::up(Point point, double seconds, int tapCount)
{
    if (!m_touching)
        return false;
    // A lift at a new place counts as a last move and can still turn the touch into a drag. At the
    // same place only the time is new. There is always a last sample here, as down() adds the
    // first.
    if (point != m_samples.back().second)
        moved(point, seconds);
    else
        m_samples.emplace_back(seconds, point);
    // These values are taken before release() resets what they are read from.
    const Point velocity = speedOf(m_samples, seconds);
    const Point translation = difference(point, m_start);
    const Kind kind = m_kind;
    const bool held = !m_held.empty();
    release(velocity);
    switch (kind) {
    case Kind::undecided:
        // A touch that stopped moving content is no tap.
        return held || m_window.sendTap(m_start, std::max(1, tapCount));
    case Kind::stroking: {
        const auto direction = swipeDirection(translation, seconds - m_startSeconds);
        return (direction && m_window.sendSwipe(m_start, *direction)) || held;
    }
    case Kind::scrolling:
    case Kind::following:
    case Kind::swipingBack:
        return true;
    }
    return false;
}

void TouchTracker::cancel()
{
    if (!m_touching)
        return;
    release({});
}

void TouchTracker::release(Point velocity)
{
    // Everything the ending needs moves into locals, because reset() wipes the members before the
    // target is called.
    const Point translation = difference(m_samples.back().second, m_start);
    const auto scroll = m_scroll.lock();
    const auto follower = m_follower.lock();
    const auto navigation = m_navigation.lock();
    const auto history = m_historyView.lock();
    const Kind kind = m_kind;
    auto held = std::move(m_held);
    // Has to come before reset(), which would drop m_pressed and leave the control highlighted.
    unpress();
    reset();
    switch (kind) {
    case Kind::scrolling:
        if (scroll)
            scroll->endDragging(velocity);
        break;
    case Kind::following:
        if (follower)
            follower->dragEnded(translation, velocity);
        break;
    case Kind::swipingBack: {
        const double width = m_window.bounds().width();
        // On a width of 400, a drag past 140 points is far enough, and so is a shorter one faster
        // than 500. A finger moving left again at the lift does not go back, however far it got.
        const bool far = translation.x > width * edgePopShare || velocity.x > edgeFlickSpeed;
        const bool goesBack = far && velocity.x >= 0;
        // The stack is told either way, since its pop has already begun; a history view is called
        // only to go back.
        if (navigation)
            navigation->finishInteractivePop(goesBack);
        else if (history && goesBack)
            history->goBackBySwipe();
        break;
    }
    case Kind::undecided:
    case Kind::stroking:
        break;
    }
    // What the finger held and did not drag settles from where it was held.
    for (const auto& weak : held) {
        if (const auto view = weak.lock(); view && view != scroll)
            view->letGo();
    }
}

// Drops the references without telling anyone, so a live touch has to end through release(). The
// start point, start time and drag origin stay, as each is set again before it is next read.
void TouchTracker::reset()
{
    m_touching = false;
    m_kind = Kind::undecided;
    m_touched.reset();
    m_samples.clear();
    m_scroll.reset();
    m_follower.reset();
    m_navigation.reset();
    m_historyView.reset();
    m_held.clear();
    m_pressed.reset();
}

} // namespace platform::ui
