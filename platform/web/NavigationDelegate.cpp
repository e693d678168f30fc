#include "platform/web/NavigationDelegate.h"

namespace platform::web {

void NavigationDelegate::decidePolicyForNavigationAction(WebView&, const NavigationAction&,
    NavigationDecisionHandler decisionHandler)
{
    decisionHandler(NavigationActionPolicy::allow);
}

} // namespace platform::web
