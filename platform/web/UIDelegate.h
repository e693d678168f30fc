#pragma once

#include "platform/web/NavigationAction.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::web {

class WebView;
class WebViewConfiguration;

// Shows the page's JavaScript panels and answers its requests for new windows. Every operation is
// optional: the defaults answer as an engine does with nobody to ask (an alert is dismissed, a
// confirm is declined, a text input gets nothing, no new window opens). A completion called more
// than once counts once. Held weakly by the web view; main thread only.
class UIDelegate {
public:
    virtual ~UIDelegate() = default;

    // A web view for an allowed action without a target frame, made from `configuration`; it is
    // loaded with the action's request. Null opens nothing.
    virtual std::shared_ptr<WebView> createWebView(WebView& webView, const WebViewConfiguration& configuration,
        const NavigationAction& action);

    virtual void runJavaScriptAlertPanel(WebView& webView, const std::string& message,
        std::function<void()> completion);
    virtual void runJavaScriptConfirmPanel(WebView& webView, const std::string& message,
        std::function<void(bool)> completion);
    virtual void runJavaScriptTextInputPanel(WebView& webView, const std::string& prompt,
        const std::string& defaultText, std::function<void(std::optional<std::string>)> completion);
};

} // namespace platform::web
