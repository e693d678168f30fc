#pragma once

#include "foundation/ui/JOVBaseViewController.h"
#include "platform/core/NotificationCenter.h"
#include "web/WebPageHost.h"
#include "web/WkWebViewType.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The pushed page that shows one web page, chosen by its page type: a URL the caller gives, under
// the page's bar with its title (types 0 and 1), or one of the operator's own pages over the bar,
// logged in once through a page code (types 2-10 and 12) or open to everyone (type 11). Every open
// page closes when the app comes back from a payment app.
//
// Callers make it, set the type (and for types 0 and 1 the URL and title, for type 1 the block) and
// push it, animated. The page is its web view's navigation and UI receiver; script messages are
// registered by name and reach didReceiveScriptMessage. A page whose process ended gives way to the
// failure view under the bar, whose back button shows again. Main thread only.
class JOVWkWebViewVC : public JOVBaseViewController, public WebPageHost {
public:
    // Posted by the app when a payment app returns through the app's own scheme.
    static constexpr char kCenterUserPayChange[] = "kCenterUserPayChange";

    std::string className() const override { return "JOVWkWebViewVC"; }

    WkWebViewType wkWebViewType() const { return m_wkWebViewType; }
    void setWkWebViewType(WkWebViewType type) { m_wkWebViewType = type; }
    // The bar's title; shown for types 0 and 1 (and types outside 0-12) only.
    const std::string& titleStr() const { return m_titleStr; }
    void setTitleStr(std::string title) { m_titleStr = std::move(title); }
    // The address of types 0 and 1, loaded as it is.
    const std::string& urlStr() const { return m_urlStr; }
    void setUrlStr(std::string url) { m_urlStr = std::move(url); }
    // Type 1 only: run by the back action before the page closes.
    void setBlock(std::function<void()> block) { m_block = std::move(block); }

    // The names a page may post to this host, in the order they are registered.
    static const std::vector<std::string>& scriptMessageNames();
    // The site path of a type that is logged in through a page code (2-10 and 12); nothing otherwise.
    static std::optional<std::string> sitePathForType(WkWebViewType type);
    // Type 11: "<base>/mobile/user/service/is_app/1/promote_id/<promote id>".
    static std::string customerServiceURL();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void setMainView();
    // The page's only load, by its type.
    void reloadWebView();
    // Loads the hand-off address that leads to the page type's site path.
    void reloadWebViewWithCode(const std::string& code) override;
    // Every way out ends here: type 1 runs its block first; then the page closes. A page that is no
    // longer on a navigation stack does nothing.
    void clickBackBtn() override;
    // A payment app came back: the page closes (once; it stops listening at the first notice).
    void appGoForegroud(const platform::core::Notification& notice);

    // Customer service and the QQ group, through the QQ bridge.
    void clickServiceBtnWithQQ(const std::string& qq);
    void clickServiceKZKFURLStr(const std::string& url);
    void launcherQQGroupByNumber(const std::string& number);
    // Offers a call to `number` through the system, from one hidden web view kept for the purpose.
    void kefuPhone(const std::string& number);
    // Copies the official account's name, says so, and opens WeChat when the system can.
    void launcherWX(const std::string& name);
    // The hidden web view that offers calls, once one was needed.
    const std::shared_ptr<platform::web::WebView>& phoneWebView() const { return m_phoneWebView; }

    // Links to WeChat and Alipay go to those apps and the page closes half a second later; a link
    // that asks for a new window loads here. Only the operator's page (and frame) may lead out of the
    // app.
    void decidePolicyForNavigationAction(platform::web::WebView& webView, const platform::web::NavigationAction& action,
        platform::web::NavigationDecisionHandler decisionHandler) override;
    // How long the page stays after handing a link to another app.
    static constexpr double closeAfterHandOff = 0.5;

    // Every message the page posts arrives here, under one of scriptMessageNames().
    void didReceiveScriptMessage(platform::web::UserContentController& controller,
        const platform::web::ScriptMessage& message) override;

protected:
    platform::ui::ViewController& hostScreen() override { return *this; }
    bool showsJavaScriptPanels() const override { return true; }
    std::vector<std::string> handedOutAddresses() const override;
    // The page's one load, again.
    void reloadAfterFailure() override { reloadWebView(); }

private:
    // Types 2-12 lie over the bar and have no title.
    bool coversBar() const;

    WkWebViewType m_wkWebViewType { WkWebViewType::url };
    std::string m_titleStr;
    std::string m_urlStr;
    std::function<void()> m_block;
    platform::core::NotificationCenter::Observation m_payObservation;
    std::shared_ptr<platform::web::WebView> m_phoneWebView;
};
