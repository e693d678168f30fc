#include "foundation/ui/StackRoot.h"

#include "platform/core/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

void StackRoot::popToRoot(ViewController& screen, bool animated, const TabChoice& chooseTab)
{
    auto* navigation = screen.navigationController();
    if (!navigation)
        return;
    // The pop may drop the stack's last hold on either of them, and the window may change its root.
    auto keepScreen = screen.shared_from_this();
    auto keepNavigation = navigation->shared_from_this();
    TabBarController* tabs = navigation->tabBarController();
    if (tabs && chooseTab)
        chooseTab(*tabs);
    navigation->popToRootViewController(animated);
    if (tabs || !chooseTab)
        return;
    if (auto window = platform::core::Application::current().keyWindow()) {
        if (auto* taken = dynamic_cast<TabBarController*>(window->rootViewController().get()))
            chooseTab(*taken);
    }
}
