/*
 * Implements a screen that loads its view on first use, holds child screens and presents other
 * screens over itself. The view, the children and the presented screen are held by shared
 * pointers, while parent and presenter are raw pointers that get cleared when the link ends.
 * Presenting and dismissing find the root of the parent chain with presentationContext() and drive
 * the begin and end appearance calls, which pass down through childrenForAppearance(). Methods
 * that run callbacks call shared_from_this() first, so the controller must already be owned by a
 * shared_ptr.
 */
#include "platform/ui/ViewController.h"

#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <utility>

namespace platform::ui {

ViewController::ViewController() = default;

// The view, the children and the presented screen may have other owners and outlive this
// controller, so their raw pointers back to it are cleared here.
ViewController::~ViewController()
{
    if (m_view)
        m_view->setViewController(nullptr);
    for (auto& child : m_children)
        child->m_parent = nullptr;
    if (m_presented)
        m_presented->m_presenting = nullptr;
}

const std::shared_ptr<View>& ViewController::view()
{
    if (!m_view) {
        loadView();
        // An override of loadView() may leave m_view empty; a plain view then stands in, so
        // viewDidLoad() has one to work on.
        if (!m_view)
            setView(View::make());
        // Runs after m_view is set, so a call to view() from inside viewDidLoad() returns that
        // view instead of loading again.
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
    const auto& device = core::Device::current();
    setView(View::make(Rect { 0, 0, device.screenWidth(), device.screenHeight() }));
}

void ViewController::setView(std::shared_ptr<View> view)
{
    // The old view is detached before the new one is attached. Setting the same view twice
    // therefore still ends with it pointing at this controller.
    if (m_view)
        m_view->setViewController(nullptr);
    m_view = std::move(view);
    if (m_view)
        m_view->setViewController(this);
}

void ViewController::addChildViewController(std::shared_ptr<ViewController> child)
{
    // Adding a controller that is already a child changes nothing, so it keeps its place in the
    // list.
    if (!child || child.get() == this || child->m_parent == this)
        return;
    // A child has one parent at a time. If it had another, leaving it also dismisses what the
    // child presents; the `child` argument keeps it alive meanwhile.
    child->removeFromParentViewController();
    // Must come before the push, because std::move leaves `child` empty.
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

namespace {

// What `controller` and the controllers under it present goes: a screen that leaves its parent
// (popped, or taken out of its stack) leaves no panel or dimmed view on the window after it.
void dismissPresentationsUnder(ViewController& controller)
{
    // The check matters: on a controller that presents nothing, dismissViewController() would
    // dismiss that controller itself from its presenter.
    if (controller.presentedViewController())
        controller.dismissViewController(false);
    // Loops over a copy, because dismissing runs appearance callbacks that may change the list of
    // children.
    for (const auto& child : std::vector<std::shared_ptr<ViewController>>(controller.childViewControllers()))
        dismissPresentationsUnder(*child);
}

} // namespace

void ViewController::removeFromParentViewController()
{
    ViewController* parentController = m_parent;
    if (!parentController)
        return;
    // The parent's list may hold the last reference, and erasing it would destroy this controller
    // in the middle of the method.
    auto keep = shared_from_this();
    std::erase_if(parentController->m_children, [this](const auto& c) { return c.get() == this; });
    m_parent = nullptr;
    dismissPresentationsUnder(*this);
}

namespace {

// The search starts at the parent, so a container does not find itself. The nearest match wins,
// and null means no ancestor is of that type.
template<typename Container>
Container* nearestParentOfType(const ViewController& controller)
{
    for (ViewController* ancestor = controller.parentViewController(); ancestor; ancestor = ancestor->parentViewController()) {
        if (auto* container = dynamic_cast<Container*>(ancestor))
            return container;
    }
    return nullptr;
}

} // namespace

NavigationController* ViewController::navigationController() const
{
    return nearestParentOfType<NavigationController>(*this);
}

TabBarController* ViewController::tabBarController() const
{
    return nearestParentOfType<TabBarController>(*this);
}

void ViewController::setAdditionalSafeAreaInsets(EdgeInsets insets)
{
    m_additionalSafeArea = insets;
    // Checks m_view rather than calling view(), so changing the insets does not load the screen
    // early.
    if (m_view)
        m_view->setNeedsLayout();
}

void ViewController::setNeedsStatusBarAppearanceUpdate()
{
    // A screen may ask before its view is on a window (from viewDidLoad): the key window then.
    if (Window* own = m_view ? m_view->window() : nullptr)
        own->setNeedsStatusBarAppearanceUpdate();
    else if (const auto key = core::Application::current().keyWindow())
        key->setNeedsStatusBarAppearanceUpdate();
}

std::vector<ViewController*> ViewController::childrenForAppearance() const
{
    std::vector<ViewController*> children;
    for (const auto& child : m_children)
        children.push_back(child.get());
    return children;
}

// Runs this controller's viewWill callback, then the children's. A begin for the direction already
// taken returns before reaching the children: begin(true) does nothing while appearing or
// appeared, begin(false) does nothing while disappearing or disappeared.
void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    auto keep = shared_from_this();
    if (appearing) {
        if (isShowing())
            return;
        // Set before the callbacks, so isShowing() is already true inside viewWillAppear() and a
        // nested begin(true) is ignored.
        m_appearance = Appearance::appearing;
        m_transitionAnimated = animated;
        // Loads the view if needed, so viewDidLoad() runs before viewWillAppear().
        view();
        viewWillAppear(animated);
    } else {
        if (!isShowing())
            return;
        m_appearance = Appearance::disappearing;
        m_transitionAnimated = animated;
        viewWillDisappear(animated);
    }
    for (auto* child : childrenForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

// Completes a transition that begin started, with the animated flag stored then. In a settled
// state it returns at once, without passing the call to the children.
void ViewController::endAppearanceTransition()
{
    auto keep = shared_from_this();
    if (m_appearance == Appearance::appearing) {
        m_appearance = Appearance::appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == Appearance::disappearing) {
        m_appearance = Appearance::disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        return;
    }
    for (auto* child : childrenForAppearance())
        child->endAppearanceTransition();
}

// A screen inside a navigation controller inside a tab bar controller gives the tab bar
// controller; a screen without a parent gives itself.
ViewController* ViewController::presentationContext()
{
    ViewController* context = this;
    while (context->m_parent)
        context = context->m_parent;
    return context;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
    std::function<void()> completion)
{
    // A refused presentation, here or below, returns without running the completion.
    if (!controller || controller.get() == this)
        return;
    if (m_presented) {
        core::Log::warning("a screen that already presents another cannot present a second one");
        return;
    }
    auto keep = shared_from_this();
    m_lastPresentationAnimated = animated;
    m_presented = controller;
    controller->m_presenting = this;

    ViewController* context = presentationContext();
    const bool covers = controller->m_presentationStyle == ModalPresentationStyle::fullScreen;
    const bool onScreen = context->isShowing() || isShowing();
    // If the context has no loaded view or no window, the presentation is only recorded. Otherwise
    // the view goes onto the window itself, not into the presenter's view.
    if (Window* host = context->isViewLoaded() ? context->view()->window() : nullptr) {
        controller->view()->setFrame(host->bounds());
        host->addSubview(controller->view());
    }
    // Tells the later dismissal whether to bring the context back. A sheet stores false, so its
    // context gets neither disappear nor appear callbacks.
    controller->m_hidPresentationContext = covers && onScreen;
    if (onScreen) {
        // The two transitions interleave: context will disappear, controller will appear, context
        // did disappear, controller did appear.
        if (covers)
            context->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
        if (covers)
            context->endAppearanceTransition();
        controller->endAppearanceTransition();
    }
    if (completion)
        completion();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    // The animated flag is recorded on the presenter in both cases. With nothing presented and no
    // presenter, nothing happens and the completion does not run.
    if (m_presented) {
        m_lastPresentationAnimated = animated;
        dismissPresented(animated, completion);
    } else if (m_presenting) {
        m_presenting->m_lastPresentationAnimated = animated;
        m_presenting->dismissPresented(animated, completion);
    }
}

// Unwinds from the far end: if this controller presents B and B presents C, the nested call
// removes C without animation, then B goes.
void ViewController::dismissPresented(bool animated, const std::function<void()>& completion)
{
    auto keep = shared_from_this();
    // Holds the controller past m_presented.reset(), since its viewDidDisappear() is still to
    // come.
    auto controller = m_presented;
    if (!controller)
        return;
    // What the presented screen presents goes first.
    if (controller->m_presented)
        controller->dismissPresented(false, {});

    ViewController* context = presentationContext();
    const bool covered = std::exchange(controller->m_hidPresentationContext, false);
    // Read before the transition begins, because begin(false) makes isShowing() false.
    const bool onScreen = controller->isShowing();
    if (onScreen) {
        controller->beginAppearanceTransition(false, animated);
        if (covered)
            context->beginAppearanceTransition(true, animated);
    }
    if (controller->isViewLoaded())
        controller->view()->removeFromSuperview();
    // Both links are cut before the viewDid callbacks and the completion, so these can already
    // present another screen from here.
    m_presented.reset();
    controller->m_presenting = nullptr;
    if (onScreen) {
        controller->endAppearanceTransition();
        if (covered)
            context->endAppearanceTransition();
    }
    if (completion)
        completion();
}

} // namespace platform::ui
