/*
 * Tells where a screen stands on its navigation stack and pops back from it. Both pops first ask
 * holds whether the screen is still stacked, then walk the stack from the bottom up, keep the last
 * match, and pop only if there was one.
 */
#include "account/LoginFlowStack.h"

#include "platform/ui/NavigationController.h"

#include <algorithm>

bool LoginFlowStack::holds(const platform::ui::ViewController& screen)
{
    auto* navigation = screen.navigationController();
    return navigation
        && std::any_of(navigation->viewControllers().begin(), navigation->viewControllers().end(),
            [&screen](const auto& each) { return each.get() == &screen; });
}

bool LoginFlowStack::isOnTop(const platform::ui::ViewController& screen)
{
    auto* navigation = screen.navigationController();
    return navigation && navigation->topViewController() == &screen;
}

void LoginFlowStack::popPast(platform::ui::ViewController& screen, const std::function<bool(const platform::ui::ViewController&)>& isFlowScreen)
{
    if (!holds(screen))
        return;
    auto* navigation = screen.navigationController();
    const platform::ui::ViewController* opener = nullptr;
    // Runs to the end without a break, so a later match replaces an earlier one: with A, B, Login,
    // Code and the last two of the flow, the opener is B.
    for (const auto& each : navigation->viewControllers()) {
        if (!isFlowScreen(*each))
            opener = each.get();
    }
    if (opener)
        navigation->popToViewController(*opener, true);
}

void LoginFlowStack::popTo(platform::ui::ViewController& screen, const std::function<bool(const platform::ui::ViewController&)>& isTarget)
{
    if (!holds(screen))
        return;
    auto* navigation = screen.navigationController();
    const platform::ui::ViewController* target = nullptr;
    for (const auto& each : navigation->viewControllers()) {
        // Stops at `screen` itself, so neither it nor a screen above it can become the target.
        if (each.get() == &screen)
            break;
        if (isTarget(*each))
            target = each.get();
    }
    if (target)
        navigation->popToViewController(*target, true);
}
