/*
 * Runs the app's tab bar against a demo server reached over loopback HTTP and checks that two web
 * tabs open their pages through a hand-off address. The fixture points the app at that server
 * before a test body creates any tabs. The test then saves a login with a token the server issued,
 * boots the tabs and, for each expected page, taps its tab and compares the address the web view
 * loaded. The same token must go into the login and the expected address.
 */
#include "WebHostFixture.h"
#include "app/JOVTabBarViewController.h"
#include "platform/net/CurlTransport.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "server/DemoServer.h"
#include "tests/support/AppTest.h"
#include "web/BaseWebViewController.h"

using platform::testing::LoopbackServer;
using platform::ui::NavigationController;

namespace {

// The app's own tab bar against the demo server over real HTTP, as the running app meets it.
class WebTabsInTheAppTest : public AppTest {
protected:
    WebTabsInTheAppTest()
    {
        // Members are built before this body runs, so loopback can already give its address here.
        env.environment().transport = std::make_shared<platform::net::CurlTransport>(env.environment().runLoop);
        env.setBundleSettings({ { "VAROBASEURL", loopback.baseURL() } });
        JOVLoginInfoTools::savekGameGetModel({ { "trade_show", "1" }, { "zhuanjin", "1" } });
    }

    // Shows the tab whose root is of `className` and waits until its page has loaded something.
    BaseWebViewController* showWebTab(JOVTabBarViewController& tabs, const std::string& className)
    {
        for (std::size_t i = 0; i < tabs.viewControllers().size(); ++i) {
            // A tab that is not a navigation stack makes this reference cast throw, while the
            // pointer cast below gives null and the tab is skipped.
            auto& stack = dynamic_cast<NavigationController&>(*tabs.viewControllers()[i]);
            auto* page = dynamic_cast<BaseWebViewController*>(stack.viewControllers().front().get());
            if (!page || page->className() != className)
                continue;
            EXPECT_TRUE(ui.tap(tabs.tabBar().button(i)));
            // The web view is tested for null first because it may not exist yet when polling
            // starts.
            EXPECT_TRUE(env.runUntil([&] { return page->wkWebview() && !page->wkWebview()->loadedRequests().empty(); }))
                << className;
            return page;
        }
        return nullptr;
    }

    // The client hangs up first, so that the server need not wait out the idle connection it keeps.
    ~WebTabsInTheAppTest() override { env.environment().transport.reset(); }

    // The server is declared before the loopback whose callback uses it, and so is destroyed after
    // it.
    demo::DemoServer demoServer { std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures" };
    LoopbackServer loopback { [this](httplib::Server& http) { demoServer.attach(http); } };
    platform::testing::UiDriver ui { env };
};

} // namespace

TEST_F(WebTabsInTheAppTest, TheTradeAndEarnTabsShowTheirPagesThroughTheHandOff)
{
    const auto token = demoServer.issueToken("42");
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", token }, { "user_id", "42" } });
    env.pump();
    auto tabs = std::make_shared<JOVTabBarViewController>();
    ui.boot(tabs);

    struct Case {
        const char* className;
        const char* path;
        const char* pageTitle;
        const char* shot;
    };
    // With token T the first row expects the base URL, then
    // /mobile/trade/index/is_app/1/app_token/T.html.
    const Case cases[] = {
        { "JOVTabTransViewController", "/mobile/trade/index/is_app/1/app_token/", "交易市场", "trade-tab" },
        { "JOVTabShopViewController", "/mobile/point/index/is_app/1/app_token/", "积分商城", "earn-tab" },
    };
    for (const auto& [className, path, pageTitle, shot] : cases) {
        auto* page = showWebTab(*tabs, className);
        ASSERT_NE(page, nullptr) << className;
        const auto& webView = *page->wkWebview();
        // One request means that the hand-off address was the only thing the page loaded.
        ASSERT_EQ(webView.loadedRequests().size(), 1u) << className;
        const auto handOff = readWebHandOff(webView.url(), loopback.baseURL());
        ASSERT_TRUE(handOff) << webView.url();
        EXPECT_EQ(handOff->code, "demo42");
        EXPECT_EQ(handOff->target, loopback.baseURL() + path + token + ".html");
        // The page shows its address until it has a title of its own.
        EXPECT_NE(ui.findText(webView.url()), nullptr) << className;
        EXPECT_FALSE(tabs->tabBar().isHidden());

        // The test itself ends the load and supplies the title, which must then appear on screen.
        page->wkWebview()->finishLoad(pageTitle);
        EXPECT_NE(ui.findText(pageTitle), nullptr) << className;
        ASSERT_TRUE(ui.screenshotNamed(shot));
    }
}
