#include "platform/web/NavigationDelegate.h"

#include "platform/web/WebView.h"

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

void NavigationDelegate::loadAgainAfterProcessEnded(WebView& webView)
{
    webView.reload();
}

} // namespace platform::web
