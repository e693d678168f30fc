#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class Label;
class NavigationBar;

// Decides whether the edge swipe may pop the top screen. A screen that makes itself the delegate
// without answering lets it pop.
class InteractivePopDelegate {
public:
    virtual ~InteractivePopDelegate() = default;
    virtual bool interactivePopShouldBegin() { return true; }
};

// A stack of screens; only the top one's view is on screen. Its own bar (title and back) shows when
// not hidden; screens that draw their own bar hide it.
class NavigationController : public ViewController {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;

    std::string className() const override { return "NavigationController"; }

    // A screen already on the stack is not pushed again.
    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Pops the top screen; the root stays. Returns the popped screen, if any.
    std::shared_ptr<ViewController> popViewController(bool animated);
    // Pops down to `controller`; nothing happens when it is not on the stack. Returns the popped ones.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController& controller, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_stack; }
    ViewController* topViewController() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }

    bool isNavigationBarHidden() const { return m_barHidden; }
    // The bar changes at once; the flag is the screen's wish, not a transition of the stack.
    void setNavigationBarHidden(bool hidden, bool animated);
    NavigationBar& navigationBar();

    // The edge swipe that pops the top screen.
    bool isInteractivePopEnabled() const { return m_popEnabled; }
    void setInteractivePopEnabled(bool enabled) { m_popEnabled = enabled; }
    void setInteractivePopDelegate(std::weak_ptr<InteractivePopDelegate> delegate) { m_popDelegate = std::move(delegate); }
    std::shared_ptr<InteractivePopDelegate> interactivePopDelegate() const { return m_popDelegate.lock(); }
    // Whether the edge swipe may pop the top screen now.
    bool canPopInteractively() const;
    // A finger's swipe from the left edge: pops the top screen without its back action, when allowed.
    bool performInteractivePop();
    // The same swipe as it happens: the top screen follows the finger `distance` points across and
    // shows the screen below; let go, it is popped (as performInteractivePop does) or slides back.
    bool beginInteractivePop();
    void updateInteractivePop(double distance);
    void finishInteractivePop(bool pop);
    bool isPoppingInteractively() const { return m_interactivePop.has_value(); }

    // Whether the last push, pop or stack change was animated.
    bool lastTransitionAnimated() const { return m_lastAnimated; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

protected:
    std::vector<ViewController*> childrenForAppearance() const override;

private:
    // Shows `incoming` in place of `outgoing` with the appearance calls a visible stack makes.
    void transition(ViewController* outgoing, ViewController* incoming, bool animated);
    void placeTopView();
    void updateBar();

    std::vector<std::shared_ptr<ViewController>> m_stack;
    std::shared_ptr<NavigationBar> m_bar;
    bool m_barHidden { false };
    bool m_popEnabled { true };
    std::weak_ptr<InteractivePopDelegate> m_popDelegate;
    bool m_lastAnimated { false };
    // While the edge swipe is under way: the screen it uncovers, and how far the top one has moved.
    struct InteractivePop {
        std::weak_ptr<ViewController> below;
        double distance { 0 };
    };
    std::optional<InteractivePop> m_interactivePop;
};

} // namespace platform::ui
