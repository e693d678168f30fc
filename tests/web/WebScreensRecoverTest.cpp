#include "WebHostFixture.h"
#include "account/JOVAgreeWKWebView.h"
#include "game/JOVInfomationDetailVC.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "web/JOVCloudGameViewController.h"
#include "web/JOVTabTransViewController.h"
#include "web/JOVWkWebViewVC.h"
#include "web/WebPageFailureView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace platform::ui;
using platform::testing::FakeReply;
using platform::web::WebView;

namespace {

// Every screen of the app that shows a page and has no failure state of its own, as a person meets
// it, with its own way back.
class WebScreensRecoverTest : public WebHostTest {
protected:
    WebScreensRecoverTest()
    {
        logIn();
        answerCode("c0de");
        env.server().route(JOVInfomationDetailVC::detailPath,
            FakeReply::json({ { "code", 200 }, { "msg", "ok" }, { "data", { { "article_url", "http://box.example/h5/article/3001" } } } }));
    }

    // A screen on the window: its web view, and its own way back, which answers whether the screen
    // has gone (or, for a tab, is no longer the one shown).
    struct Shown {
        WebView* web;
        std::function<bool()> leave;
    };

    Shown pushed(const std::shared_ptr<ViewController>& screen, WebView* (*webOf)(ViewController&), std::function<void()> back)
    {
        auto stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(stack);
        stack->pushViewController(screen, true);
        ui.pump();
        return { webOf(*screen), [this, stack, back = std::move(back)] {
                    back();
                    ui.advance(1);
                    return stack->viewControllers().size() == 1;
                } };
    }

    Shown generalPage(WkWebViewType type, const std::string& url)
    {
        auto page = std::make_shared<JOVWkWebViewVC>();
        page->setWkWebViewType(type);
        page->setUrlStr(url);
        page->setTitleStr("公告");
        return pushed(page, [](ViewController& screen) { return dynamic_cast<JOVWkWebViewVC&>(screen).wkWebview().get(); },
            [this, page] { EXPECT_TRUE(ui.tap(*page->bBackBtn)); });
    }

    Shown tradeTab()
    {
        const TradeTabs made;
        auto tabs = made.tabs;
        ui.boot(tabs);
        tabs->userSelected(1);
        ui.pump();
        return { made.trade->wkWebview().get(), [this, tabs] {
                    // The other tabs stay a tap away.
                    EXPECT_FALSE(tabs->tabBar().isHidden());
                    tabs->userSelected(0);
                    ui.pump();
                    return tabs->selectedIndex() == 0;
                } };
    }

    Shown cloudGame()
    {
        auto game = std::make_shared<JOVCloudGameViewController>();
        game->setWebUrl("http://box.example/cloud/g/7");
        return pushed(game, [](ViewController& screen) { return dynamic_cast<JOVCloudGameViewController&>(screen).wkWebview().get(); },
            [this] { EXPECT_TRUE(ui.swipeBack()); });
    }

    Shown article()
    {
        auto page = std::make_shared<JOVInfomationDetailVC>();
        page->setArticle_id("3001");
        return pushed(page, [](ViewController& screen) { return dynamic_cast<JOVInfomationDetailVC&>(screen).wkWebView.get(); },
            [this, page] { EXPECT_TRUE(ui.tap(*page->bBackBtn)); });
    }

    Shown agreement()
    {
        ui.boot(std::make_shared<ViewController>());
        auto page = JOVAgreeWKWebView::initWithTitleStr("隐私政策", "http://box.example/h5/privacy");
        ui.window().addSubview(page);
        ui.pump();
        return { page->wkWebview.get(), [this, page] {
                    EXPECT_TRUE(ui.tap(*page->backButton()));
                    return page->superview() == nullptr;
                } };
    }

    bool showsFailure() { return ui.findText(WebPageFailureView::failureText) != nullptr; }
};

} // namespace

// The engine ends under a page (a crash, a hang that was ended): a page still on its way loads again
// by itself, once; a page that had come, or that ended again on its way, gives way to the failure
// text, which loads it again, and the screen keeps its way back.
TEST_F(WebScreensRecoverTest, EveryWebScreenLoadsAPageOnItsWayAgainAndOffersToReloadOneThatWentKeepingItsWayBack)
{
    struct Screen {
        const char* name;
        // Names its screenshot.
        const char* shot;
        std::function<Shown()> open;
    };
    const Screen screens[] = {
        { "a general page under its bar", "general-page", [&] { return generalPage(WkWebViewType::url, "https://news.example/a"); } },
        { "an operator's page over the bar", "operator-page", [&] { return generalPage(WkWebViewType::recharge, ""); } },
        { "the trade tab", "trade-tab", [&] { return tradeTab(); } },
        { "a cloud game", "cloud-game", [&] { return cloudGame(); } },
        { "an article", "article", [&] { return article(); } },
        { "an agreement page", "agreement", [&] { return agreement(); } },
    };
    for (const auto& [name, shot, open] : screens) {
        SCOPED_TRACE(name);
        const Shown shown = open();
        WebView& web = *shown.web;
        ASSERT_TRUE(web.isLoading());

        web.terminateWebContentProcess();
        ui.pump();
        EXPECT_FALSE(web.hasEndedPage()) << "loads again on a new engine";
        EXPECT_TRUE(web.isLoading());
        EXPECT_EQ(web.loadedRequests().size(), 1u);
        EXPECT_FALSE(showsFailure());
        EXPECT_FALSE(web.isHidden());

        // Its second try ends too: the page is gone, and the failure says so in its place.
        web.terminateWebContentProcess();
        ui.pump();
        EXPECT_TRUE(showsFailure()) << ui.outline();
        EXPECT_TRUE(web.isHidden());
        ASSERT_TRUE(ui.tapText(WebPageFailureView::failureText));
        EXPECT_TRUE(web.isLoading());
        EXPECT_FALSE(showsFailure());

        // A page that came and went gives way to the failure at once, and the screen can be left.
        web.finishLoad("页面");
        web.terminateWebContentProcess();
        ui.pump();
        EXPECT_TRUE(showsFailure());
        EXPECT_TRUE(ui.screenshotNamed(std::string("web-screen-failed-") + shot));
        EXPECT_TRUE(shown.leave()) << ui.outline();
    }
}
