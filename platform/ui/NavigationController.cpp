#include "platform/ui/NavigationController.h"

#include "platform/ui/AnimationGroup.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TabBarController.h"

#include <algorithm>

namespace platform::ui {

namespace {

// How far the screen below lies to the left of its place, as a share of the width still covered.
constexpr double uncoveredShift = 0.3;
constexpr double interactivePopReturnSeconds = 0.25;

} // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root)
{
    if (root) {
        addChildViewController(root);
        m_stack.push_back(std::move(root));
    }
}

NavigationController::~NavigationController() = default;

void NavigationController::viewDidLoad()
{
    m_bar = View::make<NavigationBar>();
    m_bar->setOnBack([weak = weak_from_this()] {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
            self->popViewController(true);
    });
    view()->addSubview(m_bar);
    placeTopView();
}

NavigationBar& NavigationController::navigationBar()
{
    view();
    return *m_bar;
}

std::vector<ViewController*> NavigationController::childrenForAppearance() const
{
    if (auto* top = topViewController())
        return { top };
    return {};
}

void NavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/)
{
    m_barHidden = hidden;
    if (isViewLoaded())
        placeTopView();
}

void NavigationController::updateBar()
{
    if (!m_bar)
        return;
    m_bar->setHidden(m_barHidden);
    m_bar->setTitle(topViewController() ? topViewController()->title() : "");
    m_bar->setBackVisible(m_stack.size() > 1);
}

void NavigationController::placeTopView()
{
    if (!isViewLoaded())
        return;
    const Rect area = view()->bounds();
    const double barHeight = view()->safeAreaInsets().top + NavigationBar::contentHeight;
    m_bar->setFrame({ 0, 0, area.width(), barHeight });
    updateBar();
    if (auto* top = topViewController()) {
        const auto& topView = top->view();
        const double y = m_barHidden ? 0 : barHeight;
        const double across = m_interactivePop ? m_interactivePop->distance : 0;
        topView->setFrame({ across, y, area.width(), area.height() - y });
        if (topView->superview() != view().get())
            view()->insertSubview(topView, 0);
        // The screen below lies under it, a little to the left, and comes along as it is uncovered.
        if (const auto below = m_interactivePop ? m_interactivePop->below.lock() : nullptr) {
            const auto& belowView = below->view();
            belowView->setFrame({ (across - area.width()) * uncoveredShift, y, area.width(), area.height() - y });
            if (belowView->superview() != view().get())
                view()->insertSubview(belowView, 0);
        }
    }
}

void NavigationController::viewWillLayoutSubviews()
{
    placeTopView();
}

void NavigationController::transition(ViewController* outgoing, ViewController* incoming, bool animated)
{
    m_lastAnimated = animated;
    const bool onScreen = isShowing();
    // The incoming screen loads before anything moves, as on the phone.
    if (incoming)
        incoming->view();
    if (onScreen) {
        if (outgoing)
            outgoing->beginAppearanceTransition(false, animated);
        if (incoming)
            incoming->beginAppearanceTransition(true, animated);
    }
    if (outgoing && outgoing != incoming && outgoing->isViewLoaded())
        outgoing->view()->removeFromSuperview();
    placeTopView();
    if (TabBarController* tabs = tabBarController())
        tabs->followSelectedStack();
    if (onScreen) {
        if (outgoing)
            outgoing->endAppearanceTransition();
        if (incoming)
            incoming->endAppearanceTransition();
    }
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    if (!controller || std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end())
        return;
    auto keep = shared_from_this();
    ViewController* outgoing = topViewController();
    addChildViewController(controller);
    m_stack.push_back(controller);
    transition(outgoing, controller.get(), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated)
{
    if (m_stack.size() < 2)
        return nullptr;
    auto keep = shared_from_this();
    auto popped = m_stack.back();
    m_stack.pop_back();
    transition(popped.get(), topViewController(), animated);
    popped->removeFromParentViewController();
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const ViewController& controller, bool animated)
{
    auto found = std::find_if(m_stack.begin(), m_stack.end(), [&](const auto& c) { return c.get() == &controller; });
    if (found == m_stack.end() || found + 1 == m_stack.end())
        return {};
    auto keep = shared_from_this();
    std::vector<std::shared_ptr<ViewController>> popped(found + 1, m_stack.end());
    auto outgoing = m_stack.back();
    m_stack.erase(found + 1, m_stack.end());
    transition(outgoing.get(), topViewController(), animated);
    for (auto& gone : popped)
        gone->removeFromParentViewController();
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated)
{
    if (m_stack.empty())
        return {};
    return popToViewController(*m_stack.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    auto keep = shared_from_this();
    std::erase(controllers, nullptr);
    auto outgoing = m_stack.empty() ? nullptr : m_stack.back();
    auto previous = std::move(m_stack);
    m_stack.clear();
    for (auto& controller : controllers) {
        if (std::find(m_stack.begin(), m_stack.end(), controller) == m_stack.end()) {
            addChildViewController(controller);
            m_stack.push_back(controller);
        }
    }
    ViewController* incoming = topViewController();
    if (incoming != outgoing.get()) {
        transition(outgoing.get(), incoming, animated);
    } else {
        m_lastAnimated = animated;
        if (TabBarController* tabs = tabBarController())
            tabs->followSelectedStack();
    }
    for (auto& old : previous) {
        if (std::find(m_stack.begin(), m_stack.end(), old) == m_stack.end())
            old->removeFromParentViewController();
    }
}

bool NavigationController::canPopInteractively() const
{
    if (!m_popEnabled || m_stack.size() < 2 || m_interactivePop)
        return false;
    const auto delegate = m_popDelegate.lock();
    return !delegate || delegate->interactivePopShouldBegin();
}

bool NavigationController::performInteractivePop()
{
    if (!canPopInteractively())
        return false;
    popViewController(true);
    return true;
}

bool NavigationController::beginInteractivePop()
{
    if (!canPopInteractively() || !isViewLoaded())
        return false;
    m_interactivePop = InteractivePop { m_stack[m_stack.size() - 2], 0 };
    placeTopView();
    return true;
}

void NavigationController::updateInteractivePop(double distance)
{
    if (!m_interactivePop)
        return;
    m_interactivePop->distance = std::clamp(distance, 0.0, view()->bounds().width());
    placeTopView();
}

void NavigationController::finishInteractivePop(bool pop)
{
    if (!m_interactivePop)
        return;
    auto keep = shared_from_this();
    const auto below = m_interactivePop->below.lock();
    // Nothing may have changed the stack meanwhile; if it did, the swipe only ends.
    const bool stackAsBefore = below && m_stack.size() >= 2 && m_stack[m_stack.size() - 2] == below;
    if (pop && stackAsBefore) {
        m_interactivePop.reset();
        below->view()->removeFromSuperview();
        popViewController(true);
        return;
    }
    // The top screen slides back over the one below, which then leaves the screen again.
    AnimationGroup::animate(interactivePopReturnSeconds, [this] {
        m_interactivePop->distance = 0;
        placeTopView();
    }, [weak = weak_from_this(), below](bool) {
        auto self = std::static_pointer_cast<NavigationController>(weak.lock());
        if (!self || !below)
            return;
        if (self->topViewController() != below.get() && below->isViewLoaded() && below->view()->superview() == self->view().get())
            below->view()->removeFromSuperview();
    });
    m_interactivePop.reset();
}

} // namespace platform::ui
