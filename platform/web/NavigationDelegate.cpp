#include "platform/web/NavigationDelegate.h"

namespace platform::web {

void NavigationDelegate::decidePolicyForNavigationAction(WebView&, const NavigationAction&,
    NavigationDecisionHandler decisionHandler)
{
    decisionHandler(NavigationActionPolicy::allow);
}

void NavigationDelegate::decidePolicyForNavigationResponse(WebView&, const NavigationResponse&,
    NavigationResponseDecisionHandler decisionHandler)
{
    decisionHandler(NavigationResponsePolicy::allow);
}

} // namespace platform::web
