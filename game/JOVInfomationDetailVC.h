#pragma once

#include "foundation/ui/JOVBaseViewController.h"
#include "game/JOVInfomationDetailModel.h"
#include "platform/web/NavigationDelegate.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace platform::web {
class WebView;
}

// An article's page, opened with the article's id from the feed, the information centre, the detail
// page and the search: the bar without a title over a web view, which loads the address that
// "article/articledetail" gives for the id. A record without a loadable address (or a page opened
// without an id) says so and leaves; a failed request leaves the page empty under its bar. Links
// stay inside the page, new windows included. A page whose engine ended loads again, or gives way to
// the failure view under the bar (see RecoveringWebView).
class JOVInfomationDetailVC : public JOVBaseViewController, public platform::web::NavigationDelegate {
public:
    static constexpr char detailPath[] = "article/articledetail";
    static constexpr char badArticleMessage[] = "数据有误，请稍后再试~";

    std::string className() const override { return "JOVInfomationDetailVC"; }

    // Set before the page is shown: the page asks for its article as it loads.
    const std::string& article_id() const { return m_articleId; }
    void setArticle_id(std::string articleId) { m_articleId = std::move(articleId); }

    std::shared_ptr<platform::web::WebView> wkWebView;

    void viewDidLoad() override;
    void setMainView();
    void requestForkArticleArticledetail();
    // A successful reply: loads the article's address, or says the article cannot be shown and leaves.
    void setRequestDataWithData(const nlohmann::json& reply);

    // The record of the last successful reply.
    const std::optional<JOVInfomationDetailModel>& model() const { return m_model; }

    void decidePolicyForNavigationAction(platform::web::WebView& webView, const platform::web::NavigationAction& action,
        platform::web::NavigationDecisionHandler decisionHandler) override;
    // The page's title names the screen, whose bar shows none.
    void didFinishNavigation(platform::web::WebView& webView) override;

private:
    // The toast, then the page's own back, unless the user has already left it or gone on from it.
    void leaveWithBadArticle();

    std::string m_articleId;
    std::optional<JOVInfomationDetailModel> m_model;
};
