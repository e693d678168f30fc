#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/web/NavigationDelegate.h"
#include "platform/web/ScriptMessageHandler.h"
#include "platform/web/UIDelegate.h"
#include "web/ZHOauthManagerDelegate.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {
class WebView;
}

namespace platform::ui {
class View;
class ViewController;
}

class WebPageFailureView;

// The part every web page host shares: it owns one web view, is that web view's navigation, UI and
// script-message receiver, and logs its page in through a page code. The web view holds the host
// weakly in every role, so the host goes away with its screen; its script names go with it.
//
// Only the operator's pages speak to the app. The operator's site is that of the address the host
// was asked to open: the base address, or one the operator's server handed out for this page (see
// handedOutAddresses), by scheme, host and port. Every door is judged by who stands at it, never by
// the page on top alone:
// - a script message reaches the host only when both the page and the frame in it that posted it
//   are the operator's (an advert's frame inside the operator's page speaks for itself);
// - a navigation that would take the user out of the app (an address the web view does not show, or
//   one the link rules hand to another app) goes only when the page and frame that asked for it are
//   the operator's; one that names no page (the app's own load) never does. A load the host makes
//   on a page's behalf (a new window) names that page and frame;
// - an address a message hands to the app (the service page, the desktop shortcut, a share link) is
//   taken only when it is an http or https address of the operator's site that names no user, and
//   goes on as the engine reads it.
// Addresses are read as the engine reads them (a "\\" in an http address is a "/", the host is what
// follows the last "@"), for the checks and for what is loaded or handed on alike.
// Whatever is refused is dropped with a log line.
//
// When the process that runs the page ends (a crash, or a hang that was ended), the page loads anew
// through a new page code: at once when it had not come yet, else when the failure view that takes
// its place is tapped or pulled (see RecoveringWebView), unless the host says otherwise.
//
// Main thread only.
class WebPageHost : public platform::web::ScriptMessageHandler,
                    public platform::web::NavigationDelegate,
                    public platform::web::UIDelegate,
                    public ZHOauthManagerDelegate {
public:
    // The page function told which share target the user chose.
    static constexpr char shareOutCompleteTask[] = "shareOutCompleteTask('%@')";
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
    // Runs when the server's page code is no text, so that no page will load.
    virtual void didReceiveNoPageCode() { }

    // The page went with its process and is to load again: as reloadAfterFailure says.
    void loadAgainAfterProcessEnded(platform::web::WebView& webView) override;
    // The failure view of the host's web view, while one shows.
    std::shared_ptr<WebPageFailureView> failureView() const;

    // The page's calls shared by the hosts. Payments: this host becomes the bridge's delegate, then
    // the bridge takes the body.
    void jumpToBizPay(const nlohmann::json& body);
    void jumpToZFBPayWithData(const nlohmann::json& body);
    // The share sheet's block: tells the page the chosen target, the moment it is chosen.
    void clickShareWithType(int type);
    // A payment finished (or its order failed the check): its message in a toast.
    void oauthResult(int success, ZHOauthType type, const std::string& callBackMsg) override;

    // A message body in text form: a text as it is, a number as its decimal text, null as "".
    static std::string bodyTextForm(const nlohmann::json& body);

    // The JavaScript panels of the hosts that show them (see showsJavaScriptPanels).
    void runJavaScriptAlertPanel(platform::web::WebView& webView, const std::string& message,
        std::function<void()> completion) override;
    void runJavaScriptConfirmPanel(platform::web::WebView& webView, const std::string& message,
        std::function<void(bool)> completion) override;
    void runJavaScriptTextInputPanel(platform::web::WebView& webView, const std::string& prompt,
        const std::string& defaultText, std::function<void(std::optional<std::string>)> completion) override;

    // Where a page that keeps clear of a home indicator's edges lies: 34 points down from the
    // screen's top to 14 points above its bottom on such a device, the whole screen elsewhere.
    static platform::graphics::Rect frameClearOfHomeIndicator();

    // Whether a page at `url` (or a frame of origin `url`) is the operator's for this host: the same
    // site (scheme, host and port) as the base address or as one of handedOutAddresses().
    bool isOperatorPage(const std::string& url) const;
    // Whether a navigation from `source` may take the user out of the app: only when both its page
    // and its frame are the operator's. Any other (the app's own loads, which name no page, among
    // them) is refused with a log line.
    bool mayLeaveAppFrom(const platform::web::NavigationSource& source) const;
    // The address `url` that the message `messageName` hands to the app, as the engine reads it (see
    // platform::net::Url::parse), when it may be opened or handed on: an http or https address of
    // the operator's site that names no user. What is checked is what goes on, so no other reader of
    // the text can take it elsewhere. Nothing for any other, with a log line.
    std::optional<std::string> addressFromPage(const std::string& url, const std::string& messageName) const;

protected:
    // The screen this host is: it pushes the pages that messages open and presents the panels.
    virtual platform::ui::ViewController& hostScreen() = 0;
    // Whether the host answers the page's panels itself; otherwise the web view's own way applies.
    virtual bool showsJavaScriptPanels() const { return false; }
    // Held while a panel the host shows waits for its answer, and let go once it is answered or can no
    // longer be: a host whose time must stand still meanwhile gives one.
    virtual std::shared_ptr<void> holdWhilePanelOpen() { return nullptr; }
    // The addresses the operator's server handed out for this host's page (a game's, an article's, an
    // advert's), whose sites count as the operator's beside the base address's.
    virtual std::vector<std::string> handedOutAddresses() const { return {}; }
    // Loads the host's page anew after its process ended: with a new page code unless the host
    // says otherwise.
    virtual void reloadAfterFailure() { requestForkUserGetAuthCode(); }

    // The messages more than one host serves in the same way; false for a name that is not one.
    bool runSharedMessage(const std::string& name, const nlohmann::json& body);
    // The share sheet in its page form for {"title", "decri", "url", "logo"}, on the key window; not
    // while this host's last one is still there, nor for a link that is not the operator's.
    void showShareSheet(const nlohmann::json& body);

    // The navigation rules the general page and the player share. A new window the page asks for
    // opens in this host's own web view: the window itself is cancelled and its request loaded here
    // on behalf of the page and frame that asked, so that it is decided once, as theirs.
    static void openNewWindowHere(platform::web::WebView& webView, const platform::web::NavigationAction& action,
        platform::web::NavigationDecisionHandler decisionHandler);
    // Whether a navigation that the link rules `handedOn` (or not) to another app, or whose address
    // the web view does not show, takes the user out of the app from a source that may not: such a
    // one is cancelled.
    bool refusesToLeave(const platform::web::NavigationAction& action, bool handedOn) const;

    // Makes `webView` this host's: white, with `self` (this host) as its navigation and UI receiver
    // and as the receiver of the script messages `names`, registered in that order.
    void adoptWebView(std::shared_ptr<platform::web::WebView> webView, const std::shared_ptr<WebPageHost>& self,
        std::vector<std::string> names);

private:
    class OperatorGate;

    std::shared_ptr<platform::web::WebView> m_wkWebview;
    // Registered under the host's names in its place: it hands the host the operator's messages only.
    std::shared_ptr<OperatorGate> m_gate;
    std::weak_ptr<WebPageHost> m_self;
    std::vector<std::string> m_scriptMessageNames;
    // Stands for the newest code request; replacing it lets every older reply go unheard.
    std::shared_ptr<const int> m_newestCodeRequest;
    // The login the newest request was made for, while its reply has not come.
    std::optional<std::string> m_codeRequestInFlightFor;
    // The share sheet this host showed last, while it is there.
    std::weak_ptr<platform::ui::View> m_shareSheet;
};
