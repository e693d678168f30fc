/*
 * Pushes general web pages of various types onto a navigation stack and checks what they load,
 * where the web view lies and how they are left. The type decides the path: operator's pages fetch
 * a code and cover the bar, while given addresses load as they are under a titled bar. Pages close
 * through the back button, a swipe, a script message or a payment notice. The stack starts with a
 * plain root, so a count of one means that the general pages are gone. Login and code answers must
 * be set up before a page opens.
 */
#include "WebHostFixture.h"
#include "foundation/ui/JOVBaseViewController.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/UserContentController.h"
#include "web/JOVWkWebViewVC.h"
#include "web/WebPageFailureView.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::core::DeviceProfile;
using platform::core::NotificationCenter;
using platform::web::WebView;

namespace {

class GeneralPageTest : public WebHostTest {
protected:
    GeneralPageTest()
    {
        stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(stack);
    }

    // Type, address and title are set before the push so that they are in place when the page
    // first loads. The returned pointer keeps the page alive after it is popped, so tests can
    // still inspect it, but it also delays destruction.
    std::shared_ptr<JOVWkWebViewVC> open(WkWebViewType type, const std::string& url = "", const std::string& title = "")
    {
        auto page = std::make_shared<JOVWkWebViewVC>();
        page->setWkWebViewType(type);
        page->setUrlStr(url);
        page->setTitleStr(title);
        stack->pushViewController(page, true);
        ui.pump();
        return page;
    }

    // Stands in for the app's return from a payment. The page reacts to whether the key "result"
    // is present, so callers choose the whole userInfo.
    static void postPayReturn(nlohmann::json userInfo)
    {
        NotificationCenter::current().post(JOVWkWebViewVC::kCenterUserPayChange, nullptr, std::move(userInfo));
    }

    std::shared_ptr<NavigationController> stack;
};

} // namespace

TEST_F(GeneralPageTest, TheOperatorsPagesAreLoggedInThroughTheirOwnPathsOverTheBar)
{
    logIn("tk1");
    answerCode("c0de");
    // Each path stops just before the token. Type 2 with token tk1 must therefore end in
    // /mobile/coupon/index/is_app/1/app_token/tk1.html, following the base address.
    const std::pair<unsigned, std::string> cases[] = {
        { 2, "/mobile/coupon/index/is_app/1/app_token/" },
        { 3, "/mobile/coupon/index/type/1/is_app/1/app_token/" },
        { 4, "/mobile/user/invite_friends/is_app/1/app_token/" },
        { 5, "/mobile/tplay/index/is_app/1/app_token/" },
        { 6, "/mobile/user/user_trumpet/is_app/1/app_token/" },
        { 7, "/mobile/user/user_rebate/is_app/1/app_token/" },
        { 8, "/mobile/point/mall_task/is_app/1/app_token/" },
        { 9, "/mobile/mcard/index/is_app/1/app_token/" },
        { 10, "/mobile/pay/pay/is_app/1/app_token/" },
        { 12, "/mobile/user/feedback/is_app/1/app_token/" },
    };
    for (const auto& [type, path] : cases) {
        // Without this the code requests of earlier rounds would add up, and the expected count of
        // one would fail from the second type on.
        env.server().clearRequests();
        // A title given anyway is not shown.
        auto page = open(WkWebViewType { type }, "https://ignored.example", "优惠券");
        EXPECT_EQ(codeRequests(), 1u) << type;
        ASSERT_EQ(page->wkWebview()->loadedRequests().size(), 1u) << type;
        EXPECT_EQ(loadedTarget(*page->wkWebview()), std::string(base) + path + "tk1.html") << type;
        EXPECT_TRUE(page->bTitleLab->isHidden()) << type;
        EXPECT_EQ(ui.findText("优惠券"), nullptr) << type;
        // Over the bar: from the status bar down to 30 points above the home indicator.
        EXPECT_EQ(page->wkWebview()->superview(), page->view().get()) << type;
        // The height comes to 738: 812 less 44 at the top and 30 at the bottom. The top inset of
        // -44 below takes the same 44 points off the page's safe area.
        EXPECT_EQ(page->wkWebview()->frame(), Rect(0, 44, 375, 812 - 44 - 30)) << type;
        EXPECT_EQ(page->additionalSafeAreaInsets(), EdgeInsets(-44, 0, 0, 0)) << type;
        stack->popViewController(false);
    }
}

TEST_F(GeneralPageTest, OnAClassicDeviceAnOperatorsPageStartsBelowTheStatusBarAndReachesTheBottom)
{
    env.environment().device->setProfile(DeviceProfile::classic());
    // The fixture already booted with the default profile, so the window is booted again after the
    // change to take on the classic screen size.
    ui.boot(stack);
    logIn();
    answerCode("c0de");
    auto page = open(WkWebViewType::recharge);
    // The web view is 647 high, from 20 to the bottom edge at 667. The 30-point gap of the other
    // profile does not apply here.
    EXPECT_EQ(page->wkWebview()->frame(), Rect(0, 20, 375, 667 - 20));
}

TEST_F(GeneralPageTest, AnOperatorsPageLiesOverTheBarsBackButtonAndIsLeftBySwipingBack)
{
    logIn();
    answerCode("c0de");
    for (const auto& profile : { DeviceProfile::homeIndicator(), DeviceProfile::classic() }) {
        env.environment().device->setProfile(profile);
        ui.boot(stack);
        auto page = open(WkWebViewType::rebate);
        // The tap must fail because the web view covers the button. The page staying on top
        // confirms that the touch did not get through by another route.
        EXPECT_FALSE(ui.tap(*page->bBackBtn)) << profile.screenHeight;
        EXPECT_EQ(stack->topViewController(), page.get()) << profile.screenHeight;
        EXPECT_TRUE(ui.swipeBack()) << profile.screenHeight;
        // Besides proving the swipe worked, a stack of one gives the second profile a clean start.
        EXPECT_EQ(stack->viewControllers().size(), 1u) << profile.screenHeight;
    }
}

TEST_F(GeneralPageTest, TheCustomerServicePageNeedsNoLoginAndNoCode)
{
    // The logged-out round has to come first, since a login stays in force for the rest of the
    // test. A code answer is ready in both rounds, so a count of zero means that the page did not
    // ask for one.
    for (const bool loggedIn : { false, true }) {
        if (loggedIn)
            logIn();
        answerCode("c0de");
        auto page = open(WkWebViewType::customerService, "https://ignored.example", "客服");
        ASSERT_EQ(page->wkWebview()->loadedRequests().size(), 1u);
        EXPECT_EQ(page->wkWebview()->loadedRequests().front().url,
            "http://box.example/mobile/user/service/is_app/1/promote_id/77");
        EXPECT_EQ(codeRequests(), 0u);
        EXPECT_TRUE(page->bTitleLab->isHidden());
    }
}

TEST_F(GeneralPageTest, AnOperatorsPageWithoutLoginStaysEmpty)
{
    // The code answer is prepared so that the missing login is the only thing that can keep the
    // page from loading.
    answerCode("c0de");
    auto page = open(WkWebViewType::coupon);
    EXPECT_EQ(codeRequests(), 0u);
    EXPECT_TRUE(page->wkWebview()->loadedRequests().empty());
}

TEST_F(GeneralPageTest, AGivenURLLoadsUnchangedUnderTheTitledBar)
{
    logIn();
    for (const auto type : { WkWebViewType::url, WkWebViewType::launchAdvert }) {
        // The address carries a percent-encoded character and two query items. The comparison
        // fails if the page decodes them, encodes them twice or appends a token.
        auto page = open(type, "https://news.example/a?id=1&b=%E4%B8%AD", "用户协议");
        ASSERT_EQ(page->wkWebview()->loadedRequests().size(), 1u);
        EXPECT_EQ(page->wkWebview()->loadedRequests().front().url, "https://news.example/a?id=1&b=%E4%B8%AD");
        EXPECT_EQ(codeRequests(), 0u);
        EXPECT_NE(ui.findText("用户协议"), nullptr);
        // The web view sits in the content view below the bar, whereas an operator's page puts it
        // directly in the page's own view.
        EXPECT_EQ(page->wkWebview()->superview(), page->bContentView.get());
        EXPECT_EQ(page->wkWebview()->frame(), page->bContentView->bounds());
        stack->popViewController(false);
    }
}

TEST_F(GeneralPageTest, AnAddressThatIsNoURLAndATypeOutsideTheTableLoadNothing)
{
    logIn();
    answerCode("c0de");
    auto bad = open(WkWebViewType::url, "not a url", "活动");
    EXPECT_TRUE(bad->wkWebview()->loadedRequests().empty());

    // Login, code answer and a valid address are all at hand, so only the unknown type 42 explains
    // why nothing loads. The page still gets the titled bar instead of the operator's layout.
    auto unknown = open(WkWebViewType { 42 }, "https://news.example/a", "活动");
    EXPECT_TRUE(unknown->wkWebview()->loadedRequests().empty());
    EXPECT_EQ(codeRequests(), 0u);
    EXPECT_FALSE(unknown->bTitleLab->isHidden());
}

TEST_F(GeneralPageTest, TheLaunchAdvertIsLeftOnlyByItsBackButtonWhichRunsTheBlockOnce)
{
    int runs = 0;
    auto page = std::make_shared<JOVWkWebViewVC>();
    page->setWkWebViewType(WkWebViewType::launchAdvert);
    page->setUrlStr("https://ad.example/1");
    page->setBlock([&] { ++runs; });
    stack->pushViewController(page, true);
    ui.pump();

    // The pop gesture is switched off on the stack itself, which other pages share. It must
    // therefore be on again once the advert has left, as checked after the back tap.
    EXPECT_FALSE(stack->isInteractivePopEnabled());
    EXPECT_FALSE(ui.swipeBack());
    EXPECT_EQ(stack->topViewController(), page.get());
    EXPECT_EQ(runs, 0);

    ASSERT_TRUE(ui.tap(*page->bBackBtn));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_TRUE(stack->lastTransitionAnimated());
    EXPECT_TRUE(stack->isInteractivePopEnabled());

    // A late close of a page that has gone does nothing.
    page->clickBackBtn();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(GeneralPageTest, APlainPageKeepsSwipeBackAndItsBackButtonRunsNoBlock)
{
    int runs = 0;
    auto page = std::make_shared<JOVWkWebViewVC>();
    // No type is set, so this also covers the default, which behaves like a page with a given
    // address. The block is set to show that only the launch advert runs it on a back tap.
    page->setUrlStr("https://news.example/a");
    page->setBlock([&] { ++runs; });
    stack->pushViewController(page, true);
    ui.pump();
    EXPECT_TRUE(stack->isInteractivePopEnabled());
    ASSERT_TRUE(ui.tap(*page->bBackBtn));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(GeneralPageTest, APaymentReturnClosesEveryOpenGeneralPageOnce)
{
    int firstRuns = 0;
    int secondRuns = 0;
    // The stack becomes root, advert, plain page, advert. One notice has to take it from four
    // entries to one, although each page handles the notice for itself and the others are leaving
    // at the same time.
    auto first = open(WkWebViewType::launchAdvert, "https://ad.example/1");
    first->setBlock([&] { ++firstRuns; });
    open(WkWebViewType::url, "https://news.example/a");
    auto third = open(WkWebViewType::launchAdvert, "https://ad.example/2");
    third->setBlock([&] { ++secondRuns; });

    // An empty result is still a return.
    postPayReturn({ { "result", "" } });
    ui.pump();
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);

    // The first and third pages are still alive through the local pointers, so a listener left
    // behind would show up here as a second run of a block.
    postPayReturn({ { "result", "//pay?status=1&x=2" } });
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
}

TEST_F(GeneralPageTest, AGeneralPageUnderAnotherScreenClosesItselfNotTheScreenOnTop)
{
    auto page = open(WkWebViewType::url, "https://news.example/a");
    auto above = std::make_shared<JOVBaseViewController>();
    stack->pushViewController(above, true);
    ui.pump();

    // The stack holds root, page and the other screen. Simply popping the top would remove the
    // wrong one; the page has to take itself out of the middle, which leaves root and the other
    // screen.
    postPayReturn({ { "result", "//pay" } });
    ui.pump();
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(stack->topViewController(), above.get());
    EXPECT_EQ(page->navigationController(), nullptr);
}

TEST_F(GeneralPageTest, ANoticeWithoutAResultEndsTheListeningWithoutClosing)
{
    auto page = open(WkWebViewType::url, "https://news.example/a");
    // A notice without the key uses up the page's listening even though nothing closes. The order
    // of the two posts matters: the second would close a page that was still listening.
    postPayReturn(nlohmann::json::object());
    EXPECT_EQ(stack->topViewController(), page.get());
    postPayReturn({ { "result", "//pay" } });
    EXPECT_EQ(stack->topViewController(), page.get());
}

TEST_F(GeneralPageTest, AChangedLoginNeverReloadsThePage)
{
    logIn();
    answerCode("c0de");
    auto page = open(WkWebViewType::rebate);
    ASSERT_EQ(page->wkWebview()->loadedRequests().size(), 1u);
    // The token is saved before the notice goes out, so anything reacting to the notice would
    // already find tk2. The two pumps give a reload time to start if there were one.
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk2" } });
    NotificationCenter::current().post("kDAZADAINFOForUserInfoChange");
    ui.pump();
    ui.pump();
    EXPECT_EQ(codeRequests(), 1u);
    EXPECT_EQ(page->wkWebview()->loadedRequests().size(), 1u);
}

TEST_F(GeneralPageTest, TheWebViewIsAnEnginesDefaultWithThePageAsItsReceiver)
{
    auto page = open(WkWebViewType::url, "https://news.example/a");
    const auto& webView = *page->wkWebview();
    // Unlike the tab pages, media wait for a tap and there are no history swipes.
    EXPECT_FALSE(webView.configuration().allowsInlineMediaPlayback());
    EXPECT_EQ(webView.configuration().mediaTypesRequiringUserActionForPlayback(), platform::web::MediaTypes::all);
    EXPECT_FALSE(webView.allowsBackForwardNavigationGestures());
    EXPECT_EQ(webView.customUserAgent(), "");
    EXPECT_EQ(webView.contentInsetAdjustment(), platform::web::ContentInsetAdjustment::scrollableAxes);
    EXPECT_EQ(webView.backgroundColor(), platform::graphics::Color::white());
    // The delegates are held weakly, and the local page pointer keeps them alive for lock. The
    // cast picks the matching base, since a class with several bases can have a different address
    // for each.
    EXPECT_EQ(webView.navigationDelegate().lock().get(), static_cast<platform::web::NavigationDelegate*>(page.get()));
    EXPECT_EQ(webView.uiDelegate().lock().get(), static_cast<platform::web::UIDelegate*>(page.get()));
}

TEST_F(GeneralPageTest, TheHostRegistersItsFourteenNamesInOrder)
{
    auto page = open(WkWebViewType::url, "https://news.example/a");
    // ElementsAre compares order and length as well as content, so adding, dropping or moving a
    // handler name fails here.
    EXPECT_THAT(page->wkWebview()->configuration().userContentController()->scriptMessageHandlerNames(),
        ::testing::ElementsAre("zadav_finishPage", "exchangeResult", "sy_small_serviceQQ", "zadav_toCertificate",
            "zadav_toAddress", "zadav_toBindPhone", "zadav_toBindMail", "zadav_shareFriends", "wxAppPay", "zfbAppPay",
            "chatQQGroup", "kefuPhone", "launcherWX", "sy_app_kzkf_url"));
    EXPECT_TRUE(page->wkWebview()->deliverScriptMessage("kefuPhone", "10086"));
    // These two names are not in the list above, so delivery has to report false rather than be
    // quietly accepted.
    EXPECT_FALSE(page->wkWebview()->deliverScriptMessage("historyBack", nullptr));
    EXPECT_FALSE(page->wkWebview()->deliverScriptMessage("gameGoBack", nullptr));
}

TEST_F(GeneralPageTest, APoppedPageIsDestroyedAndHearsNoMorePaymentReturns)
{
    auto page = open(WkWebViewType::url, "https://news.example/a");
    std::weak_ptr<JOVWkWebViewVC> weak = page;
    // The web view is held separately so that it outlives the page. Its handler list can then show
    // that the page unregistered itself, which the weak pointer alone would not tell.
    auto webView = page->wkWebview();
    // The stack must be the sole owner before the back tap, otherwise the page could not expire.
    // That is why the button is reached through the top view controller afterwards.
    page.reset();
    ASSERT_TRUE(ui.tap(*dynamic_cast<JOVWkWebViewVC&>(*stack->topViewController()).bBackBtn));
    ui.pump();

    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(webView->configuration().userContentController()->scriptMessageHandlerNames().empty());
    EXPECT_FALSE(webView->deliverScriptMessage("zadav_finishPage", nullptr));
    postPayReturn({ { "result", "" } });
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(GeneralPageTest, ThePageClosesItselfWhenItSaysItIsDone)
{
    logIn();
    answerCode("c0de");
    // Both names must act alike. Each round builds the advert with the recharge page above it and
    // ends at the root, so the block's reference to the round's own counter is not used after the
    // counter is gone.
    for (const char* name : { "zadav_finishPage", "exchangeResult" }) {
        int runs = 0;
        auto advert = open(WkWebViewType::launchAdvert, "https://ad.example/1");
        advert->setBlock([&] { ++runs; });
        auto recharge = open(WkWebViewType::recharge);
        ASSERT_EQ(stack->viewControllers().size(), 3u);

        // The recharge page lies over the bar's back button: its own message is the way out.
        EXPECT_TRUE(recharge->wkWebview()->deliverScriptMessage(name, nullptr)) << name;
        ui.pump();
        EXPECT_EQ(stack->topViewController(), advert.get()) << name;
        EXPECT_TRUE(stack->lastTransitionAnimated()) << name;

        // The first message had no body and this one has text; the page closes either way. Closing
        // by message runs the advert's block just as the back button does.
        EXPECT_TRUE(advert->wkWebview()->deliverScriptMessage(name, "ignored")) << name;
        ui.pump();
        EXPECT_EQ(stack->viewControllers().size(), 1u) << name;
        EXPECT_EQ(runs, 1) << name;
    }
}

TEST_F(GeneralPageTest, RenderedPagesShowTheirAddressUnderTheTitledBarOrOverTheBar)
{
    logIn();
    answerCode("c0de");
    auto plain = open(WkWebViewType::url, "https://news.example/agreement.html", "用户协议");
    EXPECT_NE(ui.findText("用户协议"), nullptr);
    EXPECT_NE(ui.findText("https://news.example/agreement.html"), nullptr);
    ASSERT_TRUE(ui.screenshotNamed("general-page-plain"));
    // Removes the plain page without an animation, so its title and address cannot be found by the
    // checks on the recharge page.
    stack->popViewController(false);

    auto recharge = open(WkWebViewType::recharge, "", "充值");
    // The address is read from the web view because a recharge page builds its own. The title
    // passed in must stay off the screen, since the page covers the bar.
    EXPECT_NE(ui.findText(recharge->wkWebview()->url()), nullptr);
    EXPECT_EQ(ui.findText("充值"), nullptr);
    ASSERT_TRUE(ui.screenshotNamed("general-page-recharge"));
}

TEST_F(GeneralPageTest, APageWhoseProcessEndedGivesWayToAFailureUnderTheBarWhoseBackButtonLeaves)
{
    logIn();
    answerCode("c0de");
    struct Case {
        WkWebViewType type;
        const char* url;
        const char* title;
    };
    // One page over the bar, whose back button the page covered, and one under its titled bar.
    const Case cases[] = {
        { WkWebViewType::recharge, "", "" },
        { WkWebViewType::url, "https://news.example/a", "公告" },
    };
    for (const auto& [type, url, title] : cases) {
        SCOPED_TRACE(static_cast<unsigned>(type));
        auto page = open(type, url, title);
        auto& web = *page->wkWebview();
        ASSERT_EQ(web.loadedRequests().size(), 1u);
        // Copied as a string so that it can be compared after the retry. The list holds one
        // request before the failure and one after it, so the old entry cannot be relied on to
        // stay.
        const std::string loaded = web.loadedRequests().front().url;
        web.finishLoad("页面");

        web.terminateWebContentProcess();
        ui.pump();
        ASSERT_TRUE(page->failureView());
        EXPECT_EQ(page->failureView()->superview(), page->bContentView.get());
        EXPECT_EQ(page->failureView()->frame(), page->bContentView->bounds());
        // Hiding the web view matters most for the recharge page: it uncovers the bar, whose back
        // button could not be tapped while the page lay over it.
        EXPECT_TRUE(web.isHidden());
        EXPECT_TRUE(ui.screenshotNamed("general-page-failed-" + std::to_string(static_cast<unsigned>(type))));
        // Tapping the failure text is the retry. It has to load the same address, remove the
        // failure view and show the web view again.
        EXPECT_TRUE(ui.tapText(WebPageFailureView::failureText));
        ASSERT_EQ(web.loadedRequests().size(), 1u) << "the page's load, again";
        EXPECT_EQ(web.loadedRequests().front().url, loaded);
        EXPECT_FALSE(page->failureView());
        EXPECT_FALSE(web.isHidden());

        // The page is brought up and ended a second time because the retry cleared the first
        // failure. This round leaves by the back button instead, which also empties the stack for
        // the next case.
        web.finishLoad("页面");
        web.terminateWebContentProcess();
        ui.pump();
        EXPECT_TRUE(ui.tap(*page->bBackBtn));
        EXPECT_EQ(stack->viewControllers().size(), 1u);
    }
}
