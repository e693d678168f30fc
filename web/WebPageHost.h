#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/web/NavigationDelegate.h"
#include "platform/web/ScriptMessageHandler.h"
#include "platform/web/UIDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {
class WebView;
}

// The part every web page host shares: it owns one web view, is that web view's navigation, UI and
// script-message receiver, and logs its page in through a page code. The web view holds the host
// weakly in every role, so the host goes away with its screen; its script names go with it.
//
// Main thread only.
class WebPageHost : public platform::web::ScriptMessageHandler,
                    public platform::web::NavigationDelegate,
                    public platform::web::UIDelegate {
public:
    ~WebPageHost() override;

    // The host's one web view, once its view is built.
    const std::shared_ptr<platform::web::WebView>& wkWebview() const { return m_wkWebview; }

    // Asks for a page code (nothing without a stored token); the code reaches reloadWebViewWithCode
    // while the host lives. Only the newest request counts: a reply to one that a later request
    // replaced does nothing, so a slow code of an earlier login never overwrites the page of the
    // current one. An ask for the same login while its request is still out is folded into that
    // request, whose code serves both: a page that posts a message a hundred times asks once.
    void requestForkUserGetAuthCode();
    // Loads the hand-off address that leads to this host's page.
    virtual void reloadWebViewWithCode(const std::string& code) = 0;
    // Runs when the server refuses a page code, before its message is shown; a host that cannot go
    // on without its page leaves here.
    virtual void willShowCodeFailure() { }

    // Where a page that keeps clear of a home indicator's edges lies: 34 points down from the
    // screen's top to 14 points above its bottom on such a device, the whole screen elsewhere.
    static platform::graphics::Rect frameClearOfHomeIndicator();

protected:
    // Makes `webView` this host's: white, with `self` (this host) as its navigation and UI receiver
    // and as the receiver of the script messages `names`, registered in that order.
    void adoptWebView(std::shared_ptr<platform::web::WebView> webView, const std::shared_ptr<WebPageHost>& self,
        std::vector<std::string> names);

private:
    std::shared_ptr<platform::web::WebView> m_wkWebview;
    std::weak_ptr<WebPageHost> m_self;
    std::vector<std::string> m_scriptMessageNames;
    // Stands for the newest code request; replacing it lets every older reply go unheard.
    std::shared_ptr<const int> m_newestCodeRequest;
    // The login the newest request was made for, while its reply has not come.
    std::optional<std::string> m_codeRequestInFlightFor;
};
