/*
 * Connects a tree of views to the root screen, device rotation, the status bar, the first
 * responder and input. The send functions get their target from touchedViewAt(), which lays out
 * first, and then climb the superviews until something takes the event; the touch functions hand
 * over to the TouchTracker. Showing a root screen places its view between the begin and end
 * appearance calls. layoutPass() runs from an idle observer as well as before hit tests, and it
 * also notices when another screen takes over the status bar.
 */
#include "platform/ui/Window.h"

#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Environment.h"
#include "platform/core/SecretTexts.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TouchTracker.h"
#include "platform/ui/ViewController.h"

#include <cmath>
#include <functional>

namespace platform::ui {

Window::Window(Rect frame)
    : View(frame)
    , m_touches(std::make_unique<TouchTracker>(*this))
{
    setBackgroundColor(Color::black());
}

std::shared_ptr<Window> Window::make()
{
    const auto& device = core::Device::current();
    return View::make<Window>(Rect { 0, 0, device.screenWidth(), device.screenHeight() });
}

Window::~Window()
{
    // The observer exists only once the window has been made visible. The run loop is held weakly
    // and may be gone already, which leaves nothing to remove.
    if (auto runLoop = m_runLoop.lock(); runLoop && m_layoutObserver)
        runLoop->removeIdleObserver(m_layoutObserver);
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (controller == m_root)
        return;
    auto keepThis = shared_from_this();
    auto old = m_root;
    // Presented views sit directly on the window, so taking out the old root's view would leave
    // them behind. They are dismissed first.
    if (old && old->presentedViewController())
        old->dismissViewController(false);
    // A window not yet shown loads its root's view only when it is made visible, so the root's
    // viewDidLoad already finds the key window, as on the phone.
    if (!m_visible) {
        if (old && old->isViewLoaded())
            old->view()->removeFromSuperview();
        m_root = std::move(controller);
        return;
    }
    // Loads the new view up front, so its viewDidLoad() comes before the appearance callbacks of
    // either screen.
    if (controller)
        controller->view();
    if (old)
        old->beginAppearanceTransition(false, false);
    if (controller)
        controller->beginAppearanceTransition(true, false);
    if (old && old->isViewLoaded())
        old->view()->removeFromSuperview();
    // Swapped between the begin and end calls, so the viewDid callbacks of both screens already
    // see the new root in place. `old` keeps the previous controller alive until its own end call.
    m_root = controller;
    placeRootView();
    if (old)
        old->endAppearanceTransition();
    if (controller)
        controller->endAppearanceTransition();
}

void Window::placeRootView()
{
    if (!m_root)
        return;
    const auto& rootView = m_root->view();
    rootView->setFrame(bounds());
    // Index 0 puts the root view beneath presented views, which are subviews of the window too. A
    // view already in the window keeps its place and only gets the new frame.
    if (rootView->superview() != this)
        insertSubview(rootView, 0);
}

void Window::makeKeyAndVisible()
{
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    core::Application::current().setKeyWindow(self);
    // A second call only makes the window key again; going on would register another idle
    // observer.
    if (m_visible)
        return;
    m_visible = true;
    auto runLoop = core::Environment::current().runLoop;
    m_runLoop = runLoop;
    // Captures the window weakly, so the observer held by the run loop does not keep it alive.
    m_layoutObserver = runLoop->addIdleObserver([weak = std::weak_ptr<Window>(self)] {
        if (auto window = weak.lock())
            window->layoutPass();
    });
    m_orientationObservation = core::NotificationCenter::current().addObserver(core::Device::orientationDidChangeNotification,
        [this](const core::Notification&) { turnToDeviceOrientation(); });
    if (m_root) {
        // The local copy makes sure that begin and end reach the same controller, even if a
        // callback replaces m_root.
        auto root = m_root;
        root->view();
        root->beginAppearanceTransition(true, false);
        placeRootView();
        // Lays out before the end call, so the views have their frames by viewDidAppear().
        layoutPass();
        root->endAppearanceTransition();
    }
}

bool Window::isKeyWindow() const
{
    return core::Application::current().keyWindow().get() == this;
}

EdgeInsets Window::windowSafeAreaInsets() const
{
    return core::Device::current().profile().safeArea;
}

// The delegate decides; without one the window stays in portrait.
InterfaceOrientationMask Window::supportedInterfaceOrientations()
{
    if (const auto& delegate = core::Application::current().delegate())
        return delegate->supportedInterfaceOrientations(*this);
    return InterfaceOrientationMask::portrait;
}

void Window::turnToDeviceOrientation()
{
    auto& device = core::Device::current();
    const int orientation = device.orientation();
    // The mask's bit of an orientation is 1 shifted by its value; upside down is never taken.
    if (orientation != 1 && orientation != 3 && orientation != 4)
        return;
    // Orientation 3, for example, gives 1 << 3, the mask value 8. The turn is dropped if the
    // supported mask lacks that bit or the interface is already turned that way.
    const auto asked = static_cast<InterfaceOrientationMask>(1u << orientation);
    if (!contains(supportedInterfaceOrientations(), asked) || orientation == device.interfaceOrientation())
        return;
    auto keepThis = shared_from_this();
    // The device is told first and its screen size read afterwards, so the frame takes the size
    // reported for the new orientation.
    device.setInterfaceOrientation(orientation);
    setFrame({ 0, 0, device.screenWidth(), device.screenHeight() });
    placeRootView();
    setNeedsLayout();
    layoutPass();
}

// Stores the top screen's answers, which isStatusBarHidden() and statusBarStyle() read later. A
// changed preference has no effect until this runs again. With no screen the bar is not hidden by
// preference and its style is automatic.
void Window::setNeedsStatusBarAppearanceUpdate()
{
    ViewController* asked = statusBarViewController();
    m_statusBarAsked = asked ? asked->weak_from_this() : std::weak_ptr<ViewController> {};
    m_statusBarPrefersHidden = asked && asked->prefersStatusBarHidden();
    m_statusBarPreferredStyle = asked ? asked->preferredStatusBarStyle() : StatusBarStyle::automatic;
}

// Follows full-screen presentations only: a sheet or overlay leaves the screen beneath in charge
// of the status bar.
ViewController* Window::statusBarViewController() const
{
    return visibleScreen(PresentationsFollowed::onlyCovering);
}

bool Window::isStatusBarHidden() const
{
    // A phone on its side shows no status bar, whatever the screen asks.
    const int orientation = core::Device::current().orientation();
    return m_statusBarPrefersHidden || orientation == 3 || orientation == 4;
}

StatusBarStyle Window::statusBarStyle() const
{
    if (m_statusBarPreferredStyle != StatusBarStyle::automatic)
        return m_statusBarPreferredStyle;
    // Automatic is resolved on each call against the window's own style, so a change of style
    // needs no new question to the screen.
    return m_style == InterfaceStyle::dark ? StatusBarStyle::lightContent : StatusBarStyle::darkContent;
}

Rect Window::statusBarFrame() const
{
    if (isStatusBarHidden())
        return {};
    // The bar is as high as the top safe area inset: a window 390 wide with an inset of 47 gives
    // 0, 0, 390, 47.
    return { 0, 0, bounds().width(), windowSafeAreaInsets().top };
}

void Window::setFirstResponder(View* responder)
{
    View* old = firstResponder();
    if (old == responder)
        return;
    // Keeps the old responder alive through its callback and the keyboard notice. Locking the weak
    // pointer gives null, where shared_from_this() would throw, if the view is no longer owned.
    auto keepOld = old ? old->weak_from_this().lock() : nullptr;
    // Stored before the callbacks, so firstResponder() already gives the new view inside them and
    // a repeated call with the same view returns at once.
    m_firstResponder = responder ? responder->weak_from_this() : std::weak_ptr<View> {};
    if (old)
        old->didResignFirstResponder();
    // Moving from one responder to another posts only the show notice; the hide notice comes when
    // none is left.
    if (responder) {
        responder->didBecomeFirstResponder();
        Keyboard::postWillShow(*this, *responder);
    } else if (old) {
        Keyboard::postWillHide(*this, *old);
    }
}

// A responder must not stay behind in a subtree that leaves the window. Clearing it also posts the
// keyboard's hide notice.
void Window::willRemoveSubtree(const View& view)
{
    if (View* responder = firstResponder(); responder && responder->isDescendantOf(view))
        setFirstResponder(nullptr);
}

namespace {

// The first recognizer of kind R on `view` that wants this touch and takes it on `touched`. Held, so
// that it outlives its own action should that remove it.
template<typename R, typename Wants>
std::shared_ptr<R> recognizerTaking(const View& view, View& touched, const Wants& wants)
{
    // A copy of the list, so the loop is not disturbed if the view's recognizers change meanwhile.
    const auto recognizers = view.gestureRecognizers();
    for (const auto& recognizer : recognizers) {
        auto typed = std::dynamic_pointer_cast<R>(recognizer);
        // acceptsTouchOn() is asked last, only of recognizers that already match in kind and in
        // what they want.
        if (typed && wants(*typed) && typed->acceptsTouchOn(touched))
            return typed;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<View> Window::touchedViewAt(Point point)
{
    // Pending layout is finished first, so the hit test works on current frames. The result is a
    // shared pointer, which keeps the hit view alive while handlers run; null means nothing was
    // hit.
    layoutPass();
    View* hit = hitTest(point);
    return hit ? hit->shared_from_this() : nullptr;
}

bool Window::sendTap(Point point, int tapCount)
{
    const auto hit = touchedViewAt(point);
    if (!hit)
        return false;
    const Touch touch { point, tapCount };
    // Up the responder chain: a view's recognizers first, then the view itself. A double-tap
    // recognizer waits for the second tap and lets the first one go on.
    const auto wantsTaps = [tapCount](const TapGestureRecognizer& tap) { return tap.numberOfTapsRequired() == tapCount; };
    for (View* view = hit.get(); view; view = view->superview()) {
        // The recognizer may belong to an ancestor, but it is asked about `hit`, the view really
        // under the finger. With tapCount 2, a recognizer that requires one tap is passed over.
        if (auto tap = recognizerTaking<TapGestureRecognizer>(*view, *hit, wantsTaps)) {
            tap->fire();
            return true;
        }
        if (view->handleTap(touch))
            return true;
        // A screen gets its turn at the view it owns, after that view has declined and before the
        // superview is tried.
        if (auto* screen = view->viewController(); screen && screen->touchesBegan(touch))
            return true;
    }
    return false;
}

// Only recognizers can take a swipe; views and screens are not asked themselves, unlike with taps.
bool Window::sendSwipe(Point point, SwipeDirection direction)
{
    const auto hit = touchedViewAt(point);
    if (!hit)
        return false;
    const auto wantsDirection = [direction](const SwipeGestureRecognizer& swipe) { return swipe.direction() == direction; };
    for (View* view = hit.get(); view; view = view->superview()) {
        if (auto swipe = recognizerTaking<SwipeGestureRecognizer>(*view, *hit, wantsDirection)) {
            swipe->fire();
            return true;
        }
    }
    return false;
}

bool Window::sendDrag(Point start, Point end)
{
    const auto hit = touchedViewAt(start);
    const Point translation { end.x - start.x, end.y - start.y };
    if (!hit || (translation.x == 0 && translation.y == 0))
        return false;
    // The longer side decides and a tie counts as horizontal: (10, -40) is vertical, (30, 30) is
    // horizontal.
    const ScrollAxis axis = std::abs(translation.x) >= std::abs(translation.y) ? ScrollAxis::horizontal : ScrollAxis::vertical;
    for (View* view = hit.get(); view; view = view->superview()) {
        // A view's own drag handling comes before scrolling at the same level. A view that cannot
        // scroll along this axis is passed over, so a sideways drag inside a vertical list can
        // reach a horizontal scroller around it.
        if (view->beginsDrag(axis)) {
            auto keep = view->shared_from_this();
            // The whole drag arrives as one move followed by its end. `keep` holds the view in
            // between, as the move may remove it from the tree.
            view->dragMoved(translation);
            view->dragEnded(translation, {});
            return true;
        }
        if (auto* scroll = dynamic_cast<ScrollView*>(view); scroll && scroll->canScroll(axis)) {
            scroll->drag(translation);
            return true;
        }
    }
    return false;
}

// Here and in the other touch calls, `keep` holds the window while the tracker runs: the window
// owns the tracker, and a handler could release the window's last reference.
void Window::touchDown(Point point, double seconds)
{
    auto keep = shared_from_this();
    m_touches->down(point, seconds);
}

void Window::touchMoved(Point point, double seconds)
{
    auto keep = shared_from_this();
    m_touches->moved(point, seconds);
}

bool Window::touchUp(Point point, double seconds, int tapCount)
{
    auto keep = shared_from_this();
    return m_touches->up(point, seconds, tapCount);
}

void Window::touchCancelled()
{
    auto keep = shared_from_this();
    m_touches->cancel();
}

bool Window::isTouching() const
{
    return m_touches->isTouching();
}

bool Window::sendWheel(Point point, Point delta)
{
    const auto hit = touchedViewAt(point);
    if (!hit || (delta.x == 0 && delta.y == 0))
        return false;
    for (View* view = hit.get(); view; view = view->superview()) {
        // handleWheel() may remove the view, which is still used afterwards, for the scroll check
        // and to find the superview.
        auto keep = view->shared_from_this();
        if (view->handleWheel(delta))
            return true;
        // The scroll view's answer decides: if it returns false, the wheel goes on to the next
        // superview.
        if (auto* scroll = dynamic_cast<ScrollView*>(view); scroll && scroll->scrollByWheel(delta))
            return true;
    }
    return false;
}

// Unlike statusBarViewController(), this also follows sheets and overlays.
ViewController* Window::topViewController() const
{
    return visibleScreen(PresentationsFollowed::all);
}

// Walks down from the root, trying at each step a presented screen, then a navigation controller's
// top screen, then the selected tab. If a tab bar controller presents a sheet, following all
// presentations leads to the sheet, while onlyCovering goes on into the selected tab. Returns null
// only without a root.
ViewController* Window::visibleScreen(PresentationsFollowed followed) const
{
    ViewController* top = m_root.get();
    while (top) {
        const auto& presented = top->presentedViewController();
        if (presented && (followed == PresentationsFollowed::all || presented->modalPresentationStyle() == ModalPresentationStyle::fullScreen))
            top = presented.get();
        else if (auto* navigation = dynamic_cast<NavigationController*>(top); navigation && navigation->topViewController())
            top = navigation->topViewController();
        else if (auto* tabs = dynamic_cast<TabBarController*>(top); tabs && tabs->selectedViewController())
            top = tabs->selectedViewController();
        else
            break;
    }
    return top;
}

std::string Window::outline() const
{
    std::string text;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const View&, int)> walk = [&](const View& view, int depth) {
        // Two spaces per level, so a view at depth 3 is indented by six.
        text.append(static_cast<std::size_t>(depth) * 2, ' ');
        // The description goes through the masking before it joins the text.
        text += core::SecretTexts::maskedIfInstalled(view.describe());
        if (const auto* controller = view.viewController())
            text += " <" + controller->className() + ">";
        text += '\n';
        for (const auto& child : view.subviews())
            walk(*child, depth + 1);
    };
    walk(*this, 0);
    return text;
}

void Window::layoutPass()
{
    auto keep = shared_from_this();
    // Checks isViewLoaded() first, so a layout pass does not load the root's view, and sets the
    // frame only when it differs from the bounds.
    if (m_root && m_root->isViewLoaded() && m_root->view()->frame() != bounds())
        m_root->view()->setFrame(bounds());
    // Layout runs before the status bar check below. There, a screen that has since been destroyed
    // locks to null, so it differs from any screen now on top and the new one is asked.
    layoutIfNeeded();
    // A new screen on top gets its say over the status bar.
    if (statusBarViewController() != m_statusBarAsked.lock().get())
        setNeedsStatusBarAppearanceUpdate();
}

} // namespace platform::ui
