#pragma once

#include "platform/web/NavigationAction.h"
#include "platform/web/NavigationResponse.h"
#include "platform/web/WebError.h"

#include <functional>

namespace platform::web {

class WebView;

// Answers a navigation action once. Later calls change nothing; a handler never called leaves the
// navigation waiting.
using NavigationDecisionHandler = std::function<void(NavigationActionPolicy)>;

// Decides each navigation of a web view and hears how loads go. Every operation is optional: the
// defaults allow every navigation and ignore the rest. Held weakly by the web view; main thread only.
//
// Every navigation that starts ends in exactly one of didFinishNavigation, didFailNavigation or
// didFailProvisionalNavigation; one replaced by a newer navigation gets didFailNavigation with
// WebError::cancelled(). When the process that runs the page ends, what was under way ends with it,
// unreported: a page whose load had not finished is loaded again, once, through
// loadAgainAfterProcessEnded; a page that had come (or that ended again as it loaded anew) is gone,
// and webContentProcessDidTerminate alone says so.
class NavigationDelegate {
public:
    virtual ~NavigationDelegate() = default;

    virtual void decidePolicyForNavigationAction(WebView& webView, const NavigationAction& action,
        NavigationDecisionHandler decisionHandler);
    // Asked once the navigation's response has come, before its page shows.
    virtual void decidePolicyForNavigationResponse(WebView& webView, const NavigationResponse& response,
        NavigationResponseDecisionHandler decisionHandler);
    virtual void didStartProvisionalNavigation(WebView&) { }
    virtual void didFinishNavigation(WebView&) { }
    // The page had started to show; it stays as far as it came.
    virtual void didFailNavigation(WebView&, const WebError&) { }
    // Nothing of the page showed; the web view is back on the page it showed before.
    virtual void didFailProvisionalNavigation(WebView&, const WebError&) { }
    // The process that ran the page ended: it crashed, was killed, or stopped answering and was
    // ended. The page is gone; the web view's next load starts it anew.
    virtual void webContentProcessDidTerminate(WebView&) { }
    // The page is to load again on a new engine after its process ended: the web view's own second
    // try of a load that had not finished, or a person's ask. By default the web view loads anew the
    // address it showed or was loading (WebView::reload); a delegate whose pages need more than their
    // address (a fresh page code) loads them its own way, now or once it has what they need.
    virtual void loadAgainAfterProcessEnded(WebView& webView);
};

} // namespace platform::web
