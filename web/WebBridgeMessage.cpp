#include "web/WebBridgeMessage.h"

#include "platform/web/WebView.h"

void WebBridgeMessage::registerNames(platform::web::WebView& webView,
    const std::weak_ptr<platform::web::ScriptMessageHandler>& handler, const std::vector<std::string>& names)
{
    const auto& controller = webView.configuration().userContentController();
    for (const auto& name : names)
        controller->addScriptMessageHandler(handler, name);
}

void WebBridgeMessage::unregisterNames(platform::web::WebView& webView, const std::vector<std::string>& names)
{
    const auto& controller = webView.configuration().userContentController();
    for (const auto& name : names)
        controller->removeScriptMessageHandler(name);
}
