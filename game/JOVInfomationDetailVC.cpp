#include "game/JOVInfomationDetailVC.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/MainQueue.h"
#include "platform/ui/Anchors.h"
#include "platform/web/WebView.h"
#include "web/RecoveringWebView.h"

using namespace platform::ui;
namespace web = platform::web;

void JOVInfomationDetailVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setMainView();
}

void JOVInfomationDetailVC::setMainView()
{
    wkWebView = View::make<RecoveringWebView>();
    wkWebView->setNavigationDelegate(std::static_pointer_cast<JOVInfomationDetailVC>(shared_from_this()));
    bContentView->addSubview(wkWebView);
    wkWebView->anchors().edges(parent());
    if (m_articleId.empty()) {
        // Nothing to ask for: an opener whose record lacked the id. Left on the next turn, once the
        // push that is showing the page has settled.
        std::weak_ptr<JOVInfomationDetailVC> weak = std::static_pointer_cast<JOVInfomationDetailVC>(shared_from_this());
        platform::core::MainQueue::post([weak] {
            if (auto page = weak.lock())
                page->leaveWithBadArticle();
        });
        return;
    }
    requestForkArticleArticledetail();
}

void JOVInfomationDetailVC::requestForkArticleArticledetail()
{
    std::weak_ptr<JOVInfomationDetailVC> weak = std::static_pointer_cast<JOVInfomationDetailVC>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl(detailPath, { { "article_id", m_articleId } }, [weak](const nlohmann::json& reply) {
        auto page = weak.lock();
        if (page && RequestHttpEngine::resultIsSuccess(reply))
            page->setRequestDataWithData(reply);
    });
}

void JOVInfomationDetailVC::setRequestDataWithData(const nlohmann::json& reply)
{
    m_model = JsonRecord::read<JOVInfomationDetailModel>(RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply)));
    const web::URLRequest article { m_model->article_url.str(), {} };
    // An address no web view can load would leave a blank page as silent as a failed request.
    if (!article.hasLoadableURL()) {
        leaveWithBadArticle();
        return;
    }
    wkWebView->load(article);
}

void JOVInfomationDetailVC::leaveWithBadArticle()
{
    JOVBaseTipsView::showWithTitle(badArticleMessage);
    auto* navigation = navigationController();
    if (navigation && navigation->topViewController() == this)
        clickBackBtn();
}

void JOVInfomationDetailVC::didFinishNavigation(web::WebView& webView)
{
    setTitle(webView.title());
}

void JOVInfomationDetailVC::decidePolicyForNavigationAction(web::WebView& webView, const web::NavigationAction& action,
    web::NavigationDecisionHandler decisionHandler)
{
    decisionHandler(web::NavigationActionPolicy::allow);
    // A link or script asking for a new window opens here instead.
    if (!action.hasTargetFrame)
        webView.load(action.request);
}
