#pragma once

#include "foundation/ui/JOVBaseView.h"
#include "platform/web/NavigationDelegate.h"
#include "platform/web/UIDelegate.h"

#include <memory>
#include <string>

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui
namespace platform::web {
class WebView;
}

// One agreement page (privacy policy or registration agreement) over the whole window, with its own
// title bar and back button; closing it uncovers whatever lay beneath. Every navigation inside it is
// allowed; the page's panels and new-window requests get no answer. A page whose engine ended loads
// again, or gives way to the failure view under the bar (see RecoveringWebView).
class JOVAgreeWKWebView : public JOVBaseView, public platform::web::NavigationDelegate, public platform::web::UIDelegate {
public:
    // Sized to the screen, loading at once; the caller adds it to the key window.
    static std::shared_ptr<JOVAgreeWKWebView> initWithTitleStr(const std::string& title, const std::string& url);

    JOVAgreeWKWebView();
    std::string className() const override { return "JOVAgreeWKWebView"; }

    std::string titleStr;
    std::string urlStr;
    std::shared_ptr<platform::web::WebView> wkWebview;

    void setMainView();
    void clickBackBtn();

    // Links inside the page stay in this overlay.
    void decidePolicyForNavigationAction(platform::web::WebView& webView, const platform::web::NavigationAction& action,
        platform::web::NavigationDecisionHandler decisionHandler) override;
    // A failed load leaves the page as far as it came; the back button still closes it.
    void didFailNavigation(platform::web::WebView&, const platform::web::WebError&) override { }

    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return m_title; }
    const std::shared_ptr<platform::ui::Button>& backButton() const { return m_back; }

private:
    std::shared_ptr<platform::ui::Label> m_title;
    std::shared_ptr<platform::ui::Button> m_back;
};
