#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {

class TabBar;

// Children side by side, one shown at a time, chosen on the tab bar. Each child's view fills the
// controller's view; the bar lies over its bottom. The bar hides while the selected child is a
// navigation stack holding a screen that hides the bottom bar when pushed, and comes back once no
// such screen is left; a screen may also hide and show the bar itself.
class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;

    std::string className() const override { return "TabBarController"; }

    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_controllers; }

    std::size_t selectedIndex() const { return m_selected; }
    // An index out of range is ignored. Selecting in code sends no did-select.
    void setSelectedIndex(std::size_t index);
    ViewController* selectedViewController() const;

    TabBar& tabBar();
    // The item a child shows: a navigation stack shows its root screen's, as on the phone.
    static TabBarItem& itemOf(ViewController& child);

    // The user's choice of a tab: asked first, told after.
    void setShouldSelect(std::function<bool(ViewController&)> check) { m_shouldSelect = std::move(check); }
    void setOnDidSelect(std::function<void(ViewController&)> handler) { m_onDidSelect = std::move(handler); }
    // A tap on item `index` of the bar.
    void userSelected(std::size_t index);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

protected:
    std::vector<ViewController*> childrenForAppearance() const override;

private:
    friend class NavigationController;
    void placeViews();
    // Hides or shows the bar as the selected stack's screens ask, after a push, a pop or a switch.
    void followSelectedStack();

    std::vector<std::shared_ptr<ViewController>> m_controllers;
    std::size_t m_selected { 0 };
    std::shared_ptr<TabBar> m_bar;
    std::function<bool(ViewController&)> m_shouldSelect;
    std::function<void(ViewController&)> m_onDidSelect;
    // Whether the bar is hidden because a pushed screen asked for it (not because a screen hid it).
    bool m_barHiddenForPushedScreen { false };
};

} // namespace platform::ui
