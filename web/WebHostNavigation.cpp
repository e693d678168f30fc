#include "web/WebHostNavigation.h"

#include "platform/ui/NavigationController.h"

#include <algorithm>

using platform::ui::NavigationController;
using platform::ui::ViewController;

void WebHostNavigation::closePage(ViewController& page, bool animated)
{
    auto* navigation = page.navigationController();
    if (!navigation)
        return;
    // The stack may drop its last hold on either of them on the way.
    auto keepPage = page.shared_from_this();
    auto keepNavigation = navigation->shared_from_this();
    auto stack = navigation->viewControllers();
    const auto found = std::find(stack.begin(), stack.end(), keepPage);
    if (found == stack.end() || found == stack.begin())
        return;
    if (found + 1 == stack.end()) {
        navigation->popViewController(animated);
        return;
    }
    stack.erase(found);
    navigation->setViewControllers(std::move(stack), animated);
}
