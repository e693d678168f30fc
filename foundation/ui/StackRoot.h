#pragma once

#include <functional>

namespace platform::ui {
class TabBarController;
class ViewController;
} // namespace platform::ui

// Where a flow that ends "at the root" of its navigation stack ends. On a tab's stack that is the
// stack's root, under the tab the flow chooses. The launch stack has no tab bar: its root is the
// launch screen, which hands the window to the tab bar as soon as it is back on top, so the flow ends
// on that tab bar instead, under the same choice of tab.
//
// Main thread only.
class StackRoot {
public:
    StackRoot() = delete;

    // Picks the tab the flow ends on; it may leave the selection as it is.
    using TabChoice = std::function<void(platform::ui::TabBarController& tabs)>;

    // Pops `screen`'s navigation stack to its root, after `chooseTab` (when given) has chosen on the
    // stack's tab bar, or, for a stack without one, on the tab bar that took the window on the way.
    // A screen on no stack does nothing.
    static void popToRoot(platform::ui::ViewController& screen, bool animated, const TabChoice& chooseTab = {});
};
