#include "platform/ui/TabBarController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"

#include <algorithm>

namespace platform::ui {

TabBarController::TabBarController() = default;
TabBarController::~TabBarController()
{
    // The bar's buttons point at the children's items, which go with the children.
    if (m_bar)
        m_bar->setItems({});
}

TabBar& TabBarController::tabBar()
{
    view();
    return *m_bar;
}

TabBarItem& TabBarController::itemOf(ViewController& child)
{
    if (auto* navigation = dynamic_cast<NavigationController*>(&child); navigation && !navigation->viewControllers().empty())
        return navigation->viewControllers().front()->tabBarItem();
    return child.tabBarItem();
}

void TabBarController::viewDidLoad()
{
    m_bar = View::make<TabBar>();
    m_bar->setOnSelect([this](std::size_t index) { userSelected(index); });
    view()->addSubview(m_bar);
    placeViews();
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers)
{
    auto keep = shared_from_this();
    ViewController* outgoing = selectedViewController();
    const bool onScreen = isShowing();
    if (onScreen && outgoing)
        outgoing->beginAppearanceTransition(false, false);
    for (auto& old : m_controllers) {
        if (old->isViewLoaded())
            old->view()->removeFromSuperview();
        old->removeFromParentViewController();
    }
    if (onScreen && outgoing)
        outgoing->endAppearanceTransition();

    std::erase(controllers, nullptr);
    m_controllers = std::move(controllers);
    m_selected = 0;
    std::vector<TabBarItem*> items;
    for (auto& controller : m_controllers) {
        addChildViewController(controller);
        items.push_back(&itemOf(*controller));
    }
    tabBar().setItems(items);
    tabBar().setSelectedIndex(m_selected);
    placeViews();
    followSelectedStack();
    if (onScreen) {
        if (auto* incoming = selectedViewController()) {
            incoming->beginAppearanceTransition(true, false);
            incoming->endAppearanceTransition();
        }
    }
}

ViewController* TabBarController::selectedViewController() const
{
    return m_selected < m_controllers.size() ? m_controllers[m_selected].get() : nullptr;
}

std::vector<ViewController*> TabBarController::childrenForAppearance() const
{
    if (auto* selected = selectedViewController())
        return { selected };
    return {};
}

void TabBarController::setSelectedIndex(std::size_t index)
{
    if (index >= m_controllers.size() || index == m_selected)
        return;
    auto keep = shared_from_this();
    ViewController* outgoing = selectedViewController();
    ViewController* incoming = m_controllers[index].get();
    incoming->view();
    const bool onScreen = isShowing();
    if (onScreen) {
        outgoing->beginAppearanceTransition(false, false);
        incoming->beginAppearanceTransition(true, false);
    }
    if (outgoing->isViewLoaded())
        outgoing->view()->removeFromSuperview();
    m_selected = index;
    tabBar().setSelectedIndex(index);
    placeViews();
    followSelectedStack();
    if (onScreen) {
        outgoing->endAppearanceTransition();
        incoming->endAppearanceTransition();
    }
}

void TabBarController::userSelected(std::size_t index)
{
    if (index >= m_controllers.size())
        return;
    auto keep = shared_from_this();
    auto chosen = m_controllers[index];
    if (m_shouldSelect && !m_shouldSelect(*chosen))
        return;
    setSelectedIndex(index);
    if (auto onDidSelect = m_onDidSelect)
        onDidSelect(*chosen);
}

void TabBarController::placeViews()
{
    if (!isViewLoaded() || !m_bar)
        return;
    const Rect area = view()->bounds();
    const double barHeight = TabBar::contentHeight + view()->safeAreaInsets().bottom;
    m_bar->setFrame({ 0, area.height() - barHeight, area.width(), barHeight });
    if (auto* selected = selectedViewController()) {
        const auto& shown = selected->view();
        shown->setFrame({ 0, 0, area.width(), area.height() });
        if (shown->superview() != view().get())
            view()->insertSubview(shown, 0);
    }
}

void TabBarController::followSelectedStack()
{
    bool wanted = false;
    if (auto* navigation = dynamic_cast<NavigationController*>(selectedViewController())) {
        const auto& stack = navigation->viewControllers();
        // The root of a stack is not pushed, so its wish does not count.
        wanted = std::any_of(stack.begin() + (stack.empty() ? 0 : 1), stack.end(),
            [](const auto& screen) { return screen->hidesBottomBarWhenPushed(); });
    }
    if (wanted == m_barHiddenForPushedScreen)
        return;
    m_barHiddenForPushedScreen = wanted;
    tabBar().setHidden(wanted);
}

void TabBarController::viewWillLayoutSubviews()
{
    placeViews();
}

} // namespace platform::ui
