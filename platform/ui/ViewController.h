#pragma once

#include "platform/ui/StatusBarStyle.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class NavigationController;
class TabBarController;

enum class ModalPresentationStyle {
    // A sheet over the presenter, which stays on screen (the phone's default).
    automatic,
    // Covers the presenter, which disappears meanwhile.
    fullScreen,
    // Covers the presenter, which stays on screen beneath (alerts, dimmed overlays).
    overFullScreen,
};

// A screen: owns its root view, loaded on first access. The appearance cycle (will/did appear and
// disappear) is driven by the containers: the window, navigation and tab bar controllers and modal
// presentation; each controller's callbacks come in balanced pairs. Transitions complete at once,
// animated or not; the animated flag is passed on and recorded. Main thread only.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    enum class Appearance { disappeared, appearing, appeared, disappearing };

    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Loads the view (loadView, then viewDidLoad) on first access.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return m_view != nullptr; }

    virtual std::string className() const { return "ViewController"; }

    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool /*animated*/) { }
    virtual void viewDidAppear(bool /*animated*/) { }
    virtual void viewWillDisappear(bool /*animated*/) { }
    virtual void viewDidDisappear(bool /*animated*/) { }
    // Around the layout pass of the controller's view.
    virtual void viewWillLayoutSubviews() { }
    virtual void viewDidLayoutSubviews() { }

    // A touch that no view under the finger took (empty area of the screen, a label, a plain
    // view) reaches the screen whose view holds it; a screen that acts on it answers true.
    virtual bool touchesBegan(const Touch&) { return false; }

    Appearance appearance() const { return m_appearance; }
    // Appeared or on its way: the controller's view is, or is about to be, on screen.
    bool isShowing() const { return m_appearance == Appearance::appeared || m_appearance == Appearance::appearing; }

    // Containment.
    ViewController* parentViewController() const { return m_parent; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return m_children; }
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    // The nearest navigation or tab bar controller up the parents (a presented screen has none of
    // its own unless it is embedded in one).
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // Modal presentation.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
        std::function<void()> completion = {});
    // Dismisses what this controller presents, or, when it presents nothing, this controller itself.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    const std::shared_ptr<ViewController>& presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const { return m_presenting; }
    ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_presentationStyle = style; }
    // Whether the last present or dismiss on this controller was animated.
    bool lastPresentationAnimated() const { return m_lastPresentationAnimated; }

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }

    // What the status bar should be while this is the screen on top; the window asks when the top
    // screen changes and when the screen calls setNeedsStatusBarAppearanceUpdate().
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::automatic; }
    // Asks the window to read the preferences again, after they changed.
    void setNeedsStatusBarAppearanceUpdate();

    EdgeInsets additionalSafeAreaInsets() const { return m_additionalSafeArea; }
    void setAdditionalSafeAreaInsets(EdgeInsets insets);
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBar = hides; }
    TabBarItem& tabBarItem() { return m_tabBarItem; }
    const TabBarItem& tabBarItem() const { return m_tabBarItem; }

    // Driven by containers: begin calls viewWill*, end calls viewDid*. Repeated calls for the state
    // the controller is already in do nothing, so each callback comes once per transition.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

protected:
    // Makes the root view; the default is a plain full-screen view.
    virtual void loadView();
    void setView(std::shared_ptr<View> view);
    // The children whose views are on screen together with this one; they appear and disappear with
    // it. Containers answer their visible child; others all their children.
    virtual std::vector<ViewController*> childrenForAppearance() const;

private:
    void dismissPresented(bool animated, const std::function<void()>& completion);
    // The controller whose view the presentation covers: the root of this controller's parents.
    ViewController* presentationContext();

    std::shared_ptr<View> m_view;
    Appearance m_appearance { Appearance::disappeared };
    bool m_transitionAnimated { false };
    ViewController* m_parent { nullptr };
    std::vector<std::shared_ptr<ViewController>> m_children;
    std::shared_ptr<ViewController> m_presented;
    ViewController* m_presenting { nullptr };
    ModalPresentationStyle m_presentationStyle { ModalPresentationStyle::automatic };
    // Set on a presented controller whose full-screen presentation made the presenter disappear.
    bool m_hidPresentationContext { false };
    bool m_lastPresentationAnimated { false };
    std::string m_title;
    EdgeInsets m_additionalSafeArea;
    bool m_hidesBottomBar { false };
    TabBarItem m_tabBarItem;
};

} // namespace platform::ui
