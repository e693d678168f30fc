#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/StatusBarStyle.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace platform::ui {

class TouchTracker;
class ViewController;

enum class InterfaceStyle { unspecified, light, dark };

// Which orientations a window may take; a set of bits.
enum class InterfaceOrientationMask : unsigned {
    portrait = 1u << 1,
    portraitUpsideDown = 1u << 2,
    landscapeLeft = 1u << 4,
    landscapeRight = 1u << 3,
    landscape = (1u << 4) | (1u << 3),
    all = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
};
inline InterfaceOrientationMask operator|(InterfaceOrientationMask a, InterfaceOrientationMask b)
{
    return static_cast<InterfaceOrientationMask>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
inline bool contains(InterfaceOrientationMask mask, InterfaceOrientationMask part)
{
    return (static_cast<unsigned>(mask) & static_cast<unsigned>(part)) == static_cast<unsigned>(part);
}

// The root of a view tree on screen: the root controller's view at the bottom, presented screens
// and overlays above it in the order they came. It owns the first responder and turns touches into
// taps, swipes and drags on the right views. A visible window lays itself out whenever the run loop
// has finished a turn, so screens may change views freely and pay for one layout pass.
class Window : public View {
public:
    explicit Window(Rect frame);
    // A window the size of the environment's device screen.
    static std::shared_ptr<Window> make();
    ~Window() override;

    std::string className() const override { return "Window"; }
    Window* window() const override { return const_cast<Window*>(this); }

    const std::shared_ptr<ViewController>& rootViewController() const { return m_root; }
    // Replaces the root; the old one disappears and the new one appears when the window is visible.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // Makes this the application's key window and shows it: the root appears.
    void makeKeyAndVisible();
    bool isVisible() const { return m_visible; }
    bool isKeyWindow() const;

    // The device's safe area (status bar, home indicator).
    EdgeInsets windowSafeAreaInsets() const;

    InterfaceStyle overrideUserInterfaceStyle() const { return m_style; }
    void setOverrideUserInterfaceStyle(InterfaceStyle style) { m_style = style; }
    // Asks the application's delegate; portrait when there is none.
    InterfaceOrientationMask supportedInterfaceOrientations();
    // Turns the interface to the device's orientation when that is portrait or landscape and this
    // window's orientations allow it: the screen's size follows, the window takes the turned screen
    // and everything is laid out again. A visible window does this each time the orientation is set.
    void turnToDeviceOrientation();

    // The status bar, which the platform draws over the top safe area of the key window as the
    // screen it follows asks: that screen is asked again when it changes (seen after a layout pass)
    // and whenever it calls for an update.
    void setNeedsStatusBarAppearanceUpdate();
    // The screen whose preferences count: the top screen, except that a presentation that leaves
    // its presenter on screen (an alert, a sheet) leaves the status bar to the presenter.
    ViewController* statusBarViewController() const;
    // Hidden while that screen asks so, and while the device lies on its side.
    bool isStatusBarHidden() const;
    // Light or dark content, never automatic: the window's interface style settles an automatic one.
    StatusBarStyle statusBarStyle() const;
    // Across the top safe area; empty while hidden.
    Rect statusBarFrame() const;

    // Focus. Changing it sends the keyboard's will-show and will-hide notices.
    View* firstResponder() const { return m_firstResponder.lock().get(); }
    void setFirstResponder(View* responder);
    // Called before a view leaves this window: focus inside it goes away.
    void willRemoveSubtree(const View& view);

    // Input, in window coordinates. Each answers whether a view took it. `tapCount` numbers the taps
    // of a quick succession on one spot (2 for the second tap of a double tap).
    bool sendTap(Point point, int tapCount = 1);
    bool sendSwipe(Point point, SwipeDirection direction);
    // A finger put down at `start` and lifted at `end`: the first view up from the touched one that
    // follows fingers itself or scrolls along the drag's main axis takes the whole drag at once. A
    // vertical list inside a horizontal pager thus takes vertical drags and leaves sideways ones to
    // the pager.
    bool sendDrag(Point start, Point end);
    // A finger's touch as it happens (see TouchTracker), at times in seconds on any steady clock.
    // touchUp answers whether a view took the touch.
    void touchDown(Point point, double seconds);
    void touchMoved(Point point, double seconds);
    bool touchUp(Point point, double seconds, int tapCount = 1);
    void touchCancelled();
    bool isTouching() const;
    // The mouse wheel over `point`, `delta` in points of content (positive shows what lies right and
    // below): the first view up from there that moves its content that way takes it.
    bool sendWheel(Point point, Point delta);

    // The top controller a person sees: the root, or what it presents, down through the visible
    // child of each navigation and tab bar controller.
    ViewController* topViewController() const;
    // One line per view, indented by depth: what the window shows, for failure messages.
    std::string outline() const;

    // Lays out everything that needs it now (the run loop does this after each turn).
    void layoutPass();

private:
    enum class PresentationsFollowed { all, onlyCovering };
    // Down from the root through what is presented and the visible child of each navigation and
    // tab bar controller.
    ViewController* visibleScreen(PresentationsFollowed followed) const;
    // The root controller's view at the bottom of the window, filling it.
    void placeRootView();
    // After a layout pass, the view that a finger put down at `point` touches, held through the input.
    std::shared_ptr<View> touchedViewAt(Point point);

    std::shared_ptr<ViewController> m_root;
    bool m_visible { false };
    InterfaceStyle m_style { InterfaceStyle::unspecified };
    std::weak_ptr<View> m_firstResponder;
    // The screen the status bar last asked, and its answers.
    std::weak_ptr<ViewController> m_statusBarAsked;
    bool m_statusBarPrefersHidden { false };
    StatusBarStyle m_statusBarPreferredStyle { StatusBarStyle::automatic };
    std::weak_ptr<core::RunLoop> m_runLoop;
    core::RunLoop::ObserverId m_layoutObserver { 0 };
    core::NotificationCenter::Observation m_orientationObservation;
    std::unique_ptr<TouchTracker> m_touches;
};

} // namespace platform::ui
