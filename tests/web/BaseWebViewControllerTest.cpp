#include "WebHostFixture.h"
#include "account/JOVLoginVC.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/SecretTexts.h"
#include "platform/host/WindowDriver.h"
#include "platform/host/WindowDump.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/web/UserContentController.h"
#include "web/JOVCloudGameViewController.h"
#include "web/JOVTabShopViewController.h"
#include "web/JOVTabTransViewController.h"
#include "web/WebPageFailureView.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::core::DeviceProfile;
using platform::testing::FakeReply;
using platform::web::WebView;

namespace {

class TabWebHostTest : public WebHostTest {
protected:
    // The app's tab bar in small: a first tab, the trade tab and a last tab, each in its own stack.
    std::shared_ptr<TabBarController> bootTabs()
    {
        trade = std::make_shared<JOVTabTransViewController>();
        trade->setWebUrl(JOVTabTransViewController::sitePath);
        firstStack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        tradeStack = std::make_shared<NavigationController>(trade);
        tabs = std::make_shared<TabBarController>();
        tabs->setViewControllers(
            { firstStack, tradeStack, std::make_shared<NavigationController>(std::make_shared<ViewController>()) });
        ui.boot(tabs);
        return tabs;
    }

    void showTradeTab()
    {
        tabs->userSelected(1);
        ui.pump();
    }

    // A cloud game pushed on a plain stack, as the game detail page pushes it.
    std::shared_ptr<JOVCloudGameViewController> pushCloudGame(const std::string& url = "https://cloud.example/g/7")
    {
        gameStack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(gameStack);
        auto page = std::make_shared<JOVCloudGameViewController>();
        page->setWebUrl(url);
        gameStack->pushViewController(page, false);
        ui.pump();
        return page;
    }

    std::shared_ptr<JOVTabTransViewController> trade;
    std::shared_ptr<NavigationController> firstStack;
    std::shared_ptr<NavigationController> tradeStack;
    std::shared_ptr<NavigationController> gameStack;
    std::shared_ptr<TabBarController> tabs;
};

} // namespace

TEST_F(TabWebHostTest, EachHostLogsItsOwnTargetIn)
{
    logIn("tk1");
    // "?>?~~~a" is "Pz4/fn5+YQ==" in Base64: the page code reaches the address with all three raw.
    answerCode("?>?~~~a");
    struct Case {
        std::function<std::shared_ptr<BaseWebViewController>()> make;
        std::string target;
    };
    const Case cases[] = {
        { [] {
             auto page = std::make_shared<JOVTabTransViewController>();
             page->setWebUrl(JOVTabTransViewController::sitePath);
             return page;
         },
            "http://box.example/mobile/trade/index/is_app/1/app_token/tk1.html" },
        { [] {
             auto page = std::make_shared<JOVTabShopViewController>();
             page->setWebUrl(JOVTabShopViewController::sitePath);
             return page;
         },
            "http://box.example/mobile/point/index/is_app/1/app_token/tk1.html" },
        // A cloud game's URL is complete: ".html" is added whatever it ends with, and no base address.
        { [] {
             auto page = std::make_shared<JOVCloudGameViewController>();
             page->setWebUrl("https://cloud.example/g/7.html");
             return page;
         },
            "https://cloud.example/g/7.html.html" },
    };
    for (const auto& [make, target] : cases) {
        auto page = make();
        ui.boot(std::make_shared<NavigationController>(page));
        ASSERT_EQ(page->wkWebview()->loadedRequests().size(), 1u) << target;
        const auto& url = page->wkWebview()->loadedRequests().front().url;
        EXPECT_THAT(url, ::testing::HasSubstr("/auth_code/Pz4/fn5+YQ==/redirect_url/"));
        const auto handOff = readHandOff(url);
        ASSERT_TRUE(handOff) << url;
        EXPECT_EQ(handOff->code, "?>?~~~a");
        EXPECT_EQ(handOff->target, target);
    }
    EXPECT_EQ(codeRequests(), 3u);
}

TEST_F(TabWebHostTest, LoggedOutTheTabAsksNothingAndPushesTheLoginEachTimeItAppears)
{
    answerCode("c0de");
    bootTabs();
    showTradeTab();

    EXPECT_EQ(codeRequests(), 0u);
    EXPECT_TRUE(trade->wkWebview()->loadedRequests().empty());
    auto* login = dynamic_cast<JOVLoginVC*>(tradeStack->topViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isTransaction());
    EXPECT_FALSE(tradeStack->lastTransitionAnimated());

    // Backing out while still logged out ends on the last tab, with the trade stack at its root.
    ASSERT_TRUE(ui.tap(*login->closeBtn));
    EXPECT_EQ(tabs->selectedIndex(), 2u);
    EXPECT_EQ(tradeStack->topViewController(), trade.get());

    showTradeTab();
    login = dynamic_cast<JOVLoginVC*>(tradeStack->topViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isTransaction());
    EXPECT_FALSE(tradeStack->lastTransitionAnimated());
    EXPECT_EQ(codeRequests(), 0u);
}

TEST_F(TabWebHostTest, ComingBackToTheTabAfterALogOutPushesTheLogin)
{
    logIn();
    answerCode("c0de");
    bootTabs();
    showTradeTab();
    auto above = std::make_shared<ViewController>();
    tradeStack->pushViewController(above, true);
    ui.pump();

    JOVLoginInfoTools::removeLoginInfo();
    ui.pump();
    tradeStack->popViewController(true);
    ui.pump();
    auto* login = dynamic_cast<JOVLoginVC*>(tradeStack->topViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isTransaction());
    EXPECT_EQ(tradeStack->viewControllers().size(), 2u);
    EXPECT_EQ(trade->wkWebview()->loadedRequests().size(), 1u);
}

TEST_F(TabWebHostTest, ALoginStoredElsewhereLoadsANewCodeAndALogOutKeepsThePage)
{
    answerCode("c0de");
    bootTabs();
    showTradeTab();
    ASSERT_NE(dynamic_cast<JOVLoginVC*>(tradeStack->topViewController()), nullptr);

    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk2" }, { "account", "player" } });
    ui.pump();
    ui.pump();
    EXPECT_EQ(codeRequests(), 1u);
    EXPECT_EQ(loadedTarget(*trade->wkWebview()), "http://box.example/mobile/trade/index/is_app/1/app_token/tk2.html");

    // The login screen closes back to the page, which neither reloads nor asks for a login again.
    tradeStack->popViewController(true);
    ui.pump();
    EXPECT_EQ(tradeStack->topViewController(), trade.get());
    EXPECT_EQ(codeRequests(), 1u);
    EXPECT_EQ(trade->wkWebview()->loadedRequests().size(), 1u);

    JOVLoginInfoTools::removeLoginInfo();
    ui.pump();
    EXPECT_EQ(codeRequests(), 1u);
    EXPECT_EQ(trade->wkWebview()->loadedRequests().size(), 1u);
}

TEST_F(TabWebHostTest, ACodeThatIsNoTextLoadsNothingAndShowsNothing)
{
    logIn();
    const nlohmann::json replies[] = {
        { { "code", 200 }, { "data", 12345 } },
        { { "code", "200" }, { "data", { { "code", "c0de" } } } },
        { { "code", 200 }, { "data", nullptr } },
        { { "code", 200 }, { "msg", "ok" } },
    };
    for (const auto& reply : replies) {
        env.server().route(codePath, FakeReply::json(reply));
        auto page = pushCloudGame();
        EXPECT_EQ(codeRequests(), 1u) << reply.dump();
        EXPECT_TRUE(page->wkWebview()->loadedRequests().empty()) << reply.dump();
        EXPECT_TRUE(ui.overlays().empty()) << reply.dump();
        env.server().clearRequests();
    }
}

TEST_F(TabWebHostTest, AFailedCodeRequestToastsTheServersMessageAndLoadsNothing)
{
    logIn();
    struct Case {
        nlohmann::json reply;
        std::string toast;
    };
    const Case cases[] = {
        { { { "code", 500 }, { "msg", "授权失败" }, { "data", "c0de" } }, "授权失败" },
        { { { "code", "400" }, { "msg", nullptr } }, JOVBaseTipsView::defaultTitle },
        { { { "code", 401 } }, JOVBaseTipsView::defaultTitle },
    };
    for (const auto& [reply, toast] : cases) {
        env.server().route(codePath, FakeReply::json(reply));
        auto page = pushCloudGame();
        EXPECT_TRUE(page->wkWebview()->loadedRequests().empty()) << reply.dump();
        EXPECT_NE(ui.findText(toast), nullptr) << reply.dump();
        ui.advance(1.5);
    }
}

TEST_F(TabWebHostTest, HistoryBackAndExchangeResultFetchANewCodeAndReloadThePage)
{
    logIn();
    answerCode("c0de");
    auto page = pushCloudGame();
    ASSERT_EQ(page->wkWebview()->loadedRequests().size(), 1u);

    answerCode("c0de2");
    for (const char* name : { "historyBack", "exchangeResult" }) {
        const auto before = codeRequests();
        EXPECT_TRUE(page->wkWebview()->deliverScriptMessage(name, nullptr));
        ui.pump();
        EXPECT_EQ(codeRequests(), before + 1) << name;
    }
    ASSERT_EQ(page->wkWebview()->loadedRequests().size(), 3u);
    EXPECT_EQ(readHandOff(page->wkWebview()->loadedRequests().back().url)->code, "c0de2");
}

TEST_F(TabWebHostTest, TheHostRegistersItsSeventeenNamesInOrder)
{
    logIn();
    auto page = pushCloudGame();
    EXPECT_THAT(page->wkWebview()->configuration().userContentController()->scriptMessageHandlerNames(),
        ::testing::ElementsAre("gameGoBack", "sy_small_serviceQQ", "zadav_toCertificate", "zadav_toAddress",
            "zadav_toBindPhone", "zadav_toBindMail", "zadav_toChangeHeadImg", "zadav_toBindQQ",
            "zadav_toChangeNickname", "exchangeResult", "historyBack", "wxAppPay", "zfbAppPay", "shareRegister",
            "launcherWX", "zadav_shareFriends", "sy_app_kzkf_url"));
    // A page cannot post what the host did not register.
    EXPECT_FALSE(page->wkWebview()->deliverScriptMessage("chatQQGroup", "123"));
    EXPECT_FALSE(page->wkWebview()->deliverScriptMessage("kefuPhone", "10086"));
}

TEST_F(TabWebHostTest, TheTabKeepsItsPageAndMessagesAcrossTabSwitches)
{
    logIn();
    answerCode("c0de");
    bootTabs();
    showTradeTab();
    auto webView = trade->wkWebview();
    ASSERT_EQ(webView->loadedRequests().size(), 1u);
    EXPECT_FALSE(tabs->tabBar().isHidden());

    tabs->userSelected(0);
    ui.pump();
    // Leaving the tab does not let the screen dim again: the page switches the idle timer off only.
    EXPECT_TRUE(platform::core::Application::current().isIdleTimerDisabled());
    showTradeTab();
    EXPECT_EQ(trade->wkWebview(), webView);
    // Appearing again does not reload.
    EXPECT_EQ(webView->loadedRequests().size(), 1u);
    EXPECT_EQ(codeRequests(), 1u);

    EXPECT_TRUE(webView->deliverScriptMessage("historyBack", nullptr));
    ui.pump();
    EXPECT_EQ(webView->loadedRequests().size(), 2u);
}

TEST_F(TabWebHostTest, TheCloudGameHidesBothBarsAndEveryHostKeepsTheScreenAwake)
{
    logIn();
    bootTabs();
    ASSERT_FALSE(platform::core::Application::current().isIdleTimerDisabled());
    auto page = std::make_shared<JOVCloudGameViewController>();
    page->setWebUrl("https://cloud.example/g/7");
    firstStack->pushViewController(page, false);
    ui.pump();

    EXPECT_TRUE(page->isFullScreen());
    EXPECT_TRUE(ui.window().isStatusBarHidden());
    EXPECT_TRUE(firstStack->isNavigationBarHidden());
    EXPECT_TRUE(tabs->tabBar().isHidden());
    EXPECT_TRUE(platform::core::Application::current().isIdleTimerDisabled());

    // The tab pages show the tab bar and the status bar.
    showTradeTab();
    EXPECT_FALSE(trade->isFullScreen());
    EXPECT_FALSE(ui.window().isStatusBarHidden());
    EXPECT_FALSE(tabs->tabBar().isHidden());
}

TEST_F(TabWebHostTest, AFullScreenCloudGameStillHasAWayBackByTheEdgeSwipeAndTheEscapeKey)
{
    logIn();
    answerCode("c1");
    auto page = pushCloudGame();
    // A finger from the left edge across the page takes the page off the stack.
    auto& window = ui.window();
    window.touchDown({ 4, 400 }, 1);
    window.touchMoved({ 120, 400 }, 1.1);
    window.touchUp({ 250, 400 }, 1.15);
    ui.pump();
    EXPECT_NE(gameStack->topViewController(), page.get());

    // The desktop's Escape key does what that swipe does.
    gameStack->pushViewController(page, false);
    ui.pump();
    platform::host::WindowDriver desktop(env.runLoop());
    ASSERT_TRUE(desktop.goBack());
    EXPECT_NE(gameStack->topViewController(), page.get());
}

TEST_F(TabWebHostTest, TheWebViewClearsTheHomeIndicatorOnEveryHost)
{
    logIn();
    struct Case {
        DeviceProfile profile;
        Rect frame;
    };
    const Case cases[] = {
        { DeviceProfile::homeIndicator(), { 0, 34, 375, 812 - 48 } },
        { DeviceProfile::classic(), { 0, 0, 375, 667 } },
    };
    for (const auto& [profile, frame] : cases) {
        env.environment().device->setProfile(profile);
        bootTabs();
        showTradeTab();
        EXPECT_EQ(trade->wkWebview()->frame(), frame);
        auto page = pushCloudGame();
        EXPECT_EQ(page->wkWebview()->frame(), frame);
    }
}

TEST_F(TabWebHostTest, TheWebViewIsSetUpForPlayingMediaAndSwipingThroughHistory)
{
    logIn();
    auto page = pushCloudGame();
    const auto& webView = *page->wkWebview();
    EXPECT_TRUE(webView.configuration().allowsInlineMediaPlayback());
    EXPECT_EQ(webView.configuration().mediaTypesRequiringUserActionForPlayback(), platform::web::MediaTypes::none);
    EXPECT_TRUE(webView.allowsBackForwardNavigationGestures());
    EXPECT_EQ(webView.contentInsetAdjustment(), platform::web::ContentInsetAdjustment::scrollableAxes);
    EXPECT_EQ(webView.customUserAgent(), "");
    EXPECT_EQ(webView.navigationDelegate().lock().get(), static_cast<platform::web::NavigationDelegate*>(page.get()));
    EXPECT_EQ(webView.uiDelegate().lock().get(), static_cast<platform::web::UIDelegate*>(page.get()));
}

TEST_F(TabWebHostTest, ExitViewLetsGoOfTheWebViewAndPopsAnimated)
{
    logIn();
    auto page = pushCloudGame();
    auto webView = page->wkWebview();
    page->exitView();
    EXPECT_EQ(gameStack->viewControllers().size(), 1u);
    EXPECT_TRUE(gameStack->lastTransitionAnimated());
    EXPECT_FALSE(webView->navigationDelegate().lock());
    EXPECT_FALSE(webView->uiDelegate().lock());
}

TEST_F(TabWebHostTest, APoppedCloudGameIsDestroyedThoughItsWebViewLivesOn)
{
    logIn();
    answerCode("c0de");
    auto page = pushCloudGame();
    std::weak_ptr<JOVCloudGameViewController> weak = page;
    auto webView = page->wkWebview();
    page.reset();
    gameStack->popViewController(true);
    ui.pump();

    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(webView->configuration().userContentController()->scriptMessageHandlerNames().empty());
    EXPECT_FALSE(webView->deliverScriptMessage("historyBack", nullptr));
    // A login notice after it is gone reaches nothing.
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk3" } });
    ui.pump();
    ui.pump();
    EXPECT_EQ(codeRequests(), 1u);
}

TEST_F(TabWebHostTest, ACodeArrivingAfterThePageClosedLoadsNothing)
{
    logIn();
    answerCode("c0de");
    env.server().setHoldsReplies(true);
    auto page = pushCloudGame();
    auto webView = page->wkWebview();
    std::weak_ptr<JOVCloudGameViewController> weak = page;
    page.reset();
    gameStack->popViewController(false);
    ui.pump();
    ASSERT_TRUE(weak.expired());

    ASSERT_EQ(env.server().heldReplyCount(), 1u);
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_TRUE(webView->loadedRequests().empty());
}

TEST_F(TabWebHostTest, OnlyTheNewestCodeRequestLoadsOrToasts)
{
    // Each login gets its own code; replies come back in whatever order the network lets them.
    env.server().route(codePath, [](const platform::testing::FakeRequest& request) {
        if (request.field("token") == "tk-bad")
            return FakeReply::json({ { "code", 500 }, { "msg", "授权失败" } });
        return FakeReply::json({ { "code", 200 }, { "data", "code-" + request.field("token") } });
    });
    env.server().setHoldsReplies(true);
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-a" }, { "user_id", "1" } });
    ui.pump();
    bootTabs();
    showTradeTab();
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-bad" }, { "user_id", "2" } });
    ui.pump();
    ui.pump();
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-b" }, { "user_id", "3" } });
    ui.pump();
    ui.pump();
    ASSERT_EQ(env.server().heldReplyCount(), 3u);

    env.server().deliverHeldReply(2);
    ui.pump();
    env.server().deliverHeldReply(1);
    env.server().deliverHeldReply(0);
    ui.pump();

    ASSERT_EQ(trade->wkWebview()->loadedRequests().size(), 1u);
    const auto handOff = readHandOff(trade->wkWebview()->loadedRequests().back().url);
    ASSERT_TRUE(handOff);
    EXPECT_EQ(handOff->code, "code-tk-b");
    EXPECT_EQ(handOff->target, "http://box.example/mobile/trade/index/is_app/1/app_token/tk-b.html");
    EXPECT_EQ(ui.findText("授权失败"), nullptr);
}

TEST_F(TabWebHostTest, ABurstOfTheSameMessageAsksForOneCodeAtATime)
{
    logIn("tk1");
    answerCode("c0de");
    auto page = pushCloudGame();
    ASSERT_EQ(codeRequests(), 1u);

    env.server().setHoldsReplies(true);
    for (int i = 0; i < 500; ++i)
        page->wkWebview()->deliverScriptMessage("historyBack", nullptr);
    ui.pump();
    EXPECT_EQ(codeRequests(), 2u);

    // The one reply serves the whole burst; the next ask after it is a request of its own.
    env.server().deliverHeldReply(codePath, 0);
    ui.pump();
    EXPECT_EQ(page->wkWebview()->loadedRequests().size(), 2u);
    page->wkWebview()->deliverScriptMessage("historyBack", nullptr);
    ui.pump();
    EXPECT_EQ(codeRequests(), 3u);

    // A new login while a request is out is no repeat: it asks afresh, and only its code loads.
    logIn("tk2");
    page->wkWebview()->deliverScriptMessage("historyBack", nullptr);
    ui.pump();
    EXPECT_EQ(codeRequests(), 4u);
    env.server().deliverHeldReply(codePath, 1);
    env.server().deliverHeldReply(codePath, 0);
    ui.pump();
    ASSERT_EQ(page->wkWebview()->loadedRequests().size(), 3u);
}

TEST_F(TabWebHostTest, TheDumpOfALoggedInTradeTabShowsNoToken)
{
    const std::string token = "tok-5e3f9a0c71d24b8e";
    logIn(token);
    answerCode("c0de");
    bootTabs();
    showTradeTab();
    ASSERT_EQ(trade->wkWebview()->loadedRequests().size(), 1u);
    // The page's address carries the token inside its Base64 target.
    ASSERT_EQ(loadedTarget(*trade->wkWebview()), "http://box.example/mobile/trade/index/is_app/1/app_token/" + token + ".html");

    const auto dump = platform::host::WindowDump::make(ui.windowDriver()).dump();
    EXPECT_EQ(dump.find(token), std::string::npos);
    for (const auto& run : platform::core::SecretTexts::encodedRuns(token))
        EXPECT_EQ(dump.find(run), std::string::npos) << run;
    EXPECT_NE(dump.find("***"), std::string::npos);
    EXPECT_EQ(ui.window().outline().find(token), std::string::npos);
}

TEST_F(TabWebHostTest, APageWhoseProcessEndedGivesWayToAFailureThatReloadsWhenTappedOrPulled)
{
    logIn("tk1");
    answerCode("c0de");
    bootTabs();
    showTradeTab();
    auto& web = *trade->wkWebview();
    ASSERT_EQ(codeRequests(), 1u);
    web.finishLoad("交易市场");

    using Retry = std::function<void(WebPageFailureView&)>;
    const std::pair<const char*, Retry> retries[] = {
        { "a tap", [&](WebPageFailureView&) { EXPECT_TRUE(ui.tapText(WebPageFailureView::failureText)); } },
        { "a pull", [&](WebPageFailureView& failure) {
             EXPECT_TRUE(ui.drag(failure, 0, 200));
             ui.pump();
         } },
    };
    for (const auto& [how, retry] : retries) {
        SCOPED_TRACE(how);
        web.terminateWebContentProcess();
        ui.pump();
        ASSERT_TRUE(trade->failureView());
        EXPECT_TRUE(web.isHidden());
        EXPECT_NE(ui.findText(WebPageFailureView::failureText), nullptr);
        EXPECT_EQ(trade->failureView()->frame(), web.frame());
        EXPECT_FALSE(tabs->tabBar().isHidden()) << "the other tabs stay a tap away";
        EXPECT_TRUE(ui.screenshotNamed("trade-tab-page-failed"));

        const auto asked = codeRequests();
        retry(*trade->failureView());
        EXPECT_EQ(codeRequests(), asked + 1) << "the page is logged in anew";
        ASSERT_EQ(web.loadedRequests().size(), 1u) << "on a new engine";
        EXPECT_EQ(loadedTarget(web), "http://box.example/mobile/trade/index/is_app/1/app_token/tk1.html");
        EXPECT_FALSE(trade->failureView());
        EXPECT_FALSE(web.isHidden());
        web.finishLoad("交易市场");
    }

    // A refused code leaves the failure in its place, to be tried again; a login stored meanwhile
    // loads the page as it always does.
    web.terminateWebContentProcess();
    env.server().route(codePath, FakeReply::json({ { "code", 500 }, { "msg", "授权失败" } }));
    EXPECT_TRUE(ui.tapText(WebPageFailureView::failureText));
    EXPECT_NE(ui.findText("授权失败"), nullptr);
    EXPECT_TRUE(trade->failureView());
    answerCode("c0de");
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk2" }, { "account", "player" } });
    ui.pump();
    EXPECT_EQ(loadedTarget(web), "http://box.example/mobile/trade/index/is_app/1/app_token/tk2.html");
    EXPECT_FALSE(trade->failureView());
}
