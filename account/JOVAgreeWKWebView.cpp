/*
 * Builds the agreement overlay in a fixed order: the factory stores the title and the address,
 * then setMainView reads both to fill the bar and start the load. The back button takes the
 * overlay out of its superview.
 */
#include "account/JOVAgreeWKWebView.h"

#include "foundation/ui/JOVBaseBar.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"
#include "platform/web/WebView.h"
#include "web/RecoveringWebView.h"

using namespace platform::ui;

JOVAgreeWKWebView::JOVAgreeWKWebView()
{
    setFrame(JOVDeviceFacts::screenBounds());
}

std::shared_ptr<JOVAgreeWKWebView> JOVAgreeWKWebView::initWithTitleStr(const std::string& title, const std::string& url)
{
    // The view must be owned by a shared pointer before setMainView runs, since that calls
    // shared_from_this; the constructor therefore sets no more than the frame.
    auto page = View::make<JOVAgreeWKWebView>();
    page->titleStr = title;
    page->urlStr = url;
    page->setMainView();
    return page;
}

void JOVAgreeWKWebView::setMainView()
{
    const auto made = JOVBaseBar::makeWithBack(*this, [this] { clickBackBtn(); });
    m_title = made.title;
    m_back = made.backButton;
    // The title is copied into the label once, so a later change of titleStr does not reach the
    // bar.
    m_title->setText(titleStr);

    wkWebview = View::make<RecoveringWebView>();
    wkWebview->setBackgroundColor(Color::white());
    auto self = std::static_pointer_cast<JOVAgreeWKWebView>(shared_from_this());
    wkWebview->setNavigationDelegate(std::static_pointer_cast<platform::web::NavigationDelegate>(self));
    wkWebview->setUIDelegate(std::static_pointer_cast<platform::web::UIDelegate>(self));
    addSubview(wkWebview);
    wkWebview->anchors()
        .left(parent().left())
        .right(parent().right())
        .top(of(made.bar).bottom())
        .bottom(parent().bottom(), -JOVBaseBar::pageBottomInset());
    // An empty or malformed address loads nothing; the bar still shows and closes.
    wkWebview->load({ urlStr, {} });
}

void JOVAgreeWKWebView::clickBackBtn()
{
    removeFromSuperview();
}

void JOVAgreeWKWebView::decidePolicyForNavigationAction(platform::web::WebView&, const platform::web::NavigationAction&,
    platform::web::NavigationDecisionHandler decisionHandler)
{
    decisionHandler(platform::web::NavigationActionPolicy::allow);
}
