#include "platform/web/UIDelegate.h"

#include "platform/web/WebView.h"

namespace platform::web {

std::shared_ptr<WebView> UIDelegate::createWebView(WebView&, const WebViewConfiguration&, const NavigationAction&)
{
    return nullptr;
}

void UIDelegate::runJavaScriptAlertPanel(WebView&, const std::string&, std::function<void()> completion)
{
    completion();
}

void UIDelegate::runJavaScriptConfirmPanel(WebView&, const std::string&, std::function<void(bool)> completion)
{
    completion(false);
}

void UIDelegate::runJavaScriptTextInputPanel(WebView&, const std::string&, const std::string&,
    std::function<void(std::optional<std::string>)> completion)
{
    completion(std::nullopt);
}

} // namespace platform::web
