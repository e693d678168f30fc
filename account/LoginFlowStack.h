#pragma once

#include <functional>

namespace platform::ui {
class ViewController;
}

// Where the screens of a login or registration flow stand on their navigation stack, and the way
// back past them to the screen that opened the flow. Main thread only.
class LoginFlowStack {
public:
    LoginFlowStack() = delete;

    // Whether `screen` is still on its navigation controller's stack (a popped screen is not).
    static bool holds(const platform::ui::ViewController& screen);
    // Whether `screen` is the top of its navigation controller's stack: the screen the user sees, not
    // one the user went on from (to password recovery, say) or left.
    static bool isOnTop(const platform::ui::ViewController& screen);

    // Pops `screen`'s navigation controller, animated, to the last screen that is none of the flow's
    // (the kinds `Flow...`): the opener. A screen no longer on its stack, or a stack of flow screens
    // only, pops nothing.
    template<class... Flow>
    static void popPast(platform::ui::ViewController& screen)
    {
        popPast(screen, [](const platform::ui::ViewController& each) { return (dynamic_cast<const Flow*>(&each) || ...); });
    }
    static void popPast(platform::ui::ViewController& screen, const std::function<bool(const platform::ui::ViewController&)>& isFlowScreen);

    // Pops `screen`'s navigation controller, animated, to the last screen below it of kind `Target`.
    // Without one, or with `screen` off its stack, nothing is popped.
    template<class Target>
    static void popTo(platform::ui::ViewController& screen)
    {
        popTo(screen, [](const platform::ui::ViewController& each) { return dynamic_cast<const Target*>(&each) != nullptr; });
    }
    static void popTo(platform::ui::ViewController& screen, const std::function<bool(const platform::ui::ViewController&)>& isTarget);
};
