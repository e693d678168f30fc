/*
 * Plays both sides of a one-tap login, a carrier that answers on command and a fake server,
 * against the service between them. The path runs from a prefetched carrier token to the carrier's
 * page, from there to an access token, and with both to user/one_click_login. The outcome comes
 * back as a number: 0 for a login, 1 for other ways and 2 for a failure. The service keeps its
 * token and timer between calls and takes the business id, logo and agreements from the store, so
 * a test stores these before it starts a login.
 */
#include "account/YiDunLoginManager.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/core/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/sdk/CarrierLogin.h"
#include "platform/net/CurlTransport.h"
#include "platform/sdk/CarrierLoginPage.h"
#include "platform/testing/CapturedLog.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using platform::sdk::CarrierLogin;
using platform::testing::FakeReply;

using YiDunLoginManagerTest = platform::testing::EnvironmentTest;

TEST_F(YiDunLoginManagerTest, OneSharedInstancePerEnvironment)
{
    // Held for the whole test, so that the other environment's instance cannot be given the same
    // address and pass for it.
    const auto first = YiDunLoginManager::shareInstance();
    EXPECT_EQ(YiDunLoginManager::shareInstance(), first);
    {
        // A second environment becomes the current one for this scope and brings its own instance.
        // Once it is gone, the first is found again.
        platform::testing::TestEnvironment other;
        EXPECT_NE(YiDunLoginManager::shareInstance(), first);
    }
    EXPECT_EQ(YiDunLoginManager::shareInstance(), first);
}

TEST_F(YiDunLoginManagerTest, CancellingWhenNoTimerRunsDoesNothing)
{
    const auto manager = YiDunLoginManager::shareInstance();
    // Twice, because the call must work both before a timer ever ran and after an earlier cancel.
    // The pump's 0 shows that neither left work behind.
    manager->cancelNSTimer();
    manager->cancelNSTimer();
    EXPECT_EQ(env.pump(), 0);
}

namespace {

// A picture of one plain colour, encoded in memory. The tests care about its shape alone: 300 by
// 100 gives a width of three times the height.
std::string pngOf(int width, int height)
{
    return *platform::graphics::Image::filled(width, height, platform::graphics::Color::fromRGB(0x2089FE))->pngData();
}

// The service with the app information's business id, a screen to present the carrier's page over,
// and the results it reports. The carrier answers only when the test says so.
class OneTapServiceTest : public platform::testing::EnvironmentTest {
protected:
    // The members, the manager among them, are made before this body runs, so the business id and
    // agreements stored here are read later, when initYiDunLogin or a start needs them. A test can
    // still replace them first.
    OneTapServiceTest()
    {
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" } });
        JOVLoginInfoTools::saveIndexAppInfo({ { "yidun_business_id", "biz-7" }, { "app_name", "游戏盒子" } });
        JOVLoginInfoTools::saveJOVUserProtocolModel({ { "privacy_title", "隐私政策" }, { "privacy_url", "http://box.example/privacy" },
            { "post_title", "用户协议" }, { "url", "http://box.example/agreement" } });
        ui.boot(screen);
        env.server().route("user/one_click_login",
            FakeReply::json({ { "code", 200 }, { "msg", "ok" }, { "data", { { "token", "tk-1" }, { "account", "wanjia2024" } } } }));
    }

    void start(unsigned loginType = 2)
    {
        manager->startYiDunLoginWithVC(screen, loginType, [this](int code) {
            // The page is still up when "其他登录方式" reports.
            pageUpAtResult.push_back(carrier.page() != nullptr && carrier.page()->presentingViewController() != nullptr);
            codes.push_back(code);
        });
        ui.pump();
    }

    // A start that reaches the page: a prefetch it needs first gets a token.
    void startToThePage(unsigned loginType = 2)
    {
        start(loginType);
        // The answer's result is not checked: when the service already holds a token it fetches
        // nothing, and there is no prefetch to answer.
        carrier.answerPrefetch("ct-start");
        ui.pump();
        ASSERT_NE(carrier.page(), nullptr);
    }

    std::size_t requestsTo() { return env.server().requestsTo("user/one_click_login").size(); }

    // Empty when no toast is up, so a comparison with a message also shows that one is there.
    std::string toast()
    {
        auto* shown = ui.find<JOVBaseTipsView>();
        return shown ? shown->label().text() : std::string();
    }

    std::shared_ptr<YiDunLoginManager> manager = YiDunLoginManager::shareInstance();
    CarrierLogin& carrier = CarrierLogin::current();
    std::shared_ptr<platform::ui::ViewController> screen = std::make_shared<platform::ui::ViewController>();
    platform::testing::UiDriver ui { env };
    std::vector<int> codes;
    std::vector<bool> pageUpAtResult;
};

} // namespace

TEST_F(OneTapServiceTest, InitialisingTwiceLeavesOneTimerAndEachCallStartsTwoPrefetches)
{
    manager->initYiDunLogin();
    EXPECT_EQ(carrier.businessId(), "biz-7");
    // One fetch at once, one from the timer fired at once.
    EXPECT_EQ(carrier.prefetchCount(), 2);
    ASSERT_TRUE(carrier.answerPrefetch("ct-1"));
    ui.pump();
    EXPECT_EQ(manager->token(), "ct-1");
    // A second call starts over: it drops the held token, registers again and adds two fetches, 2
    // + 2 = 4.
    manager->initYiDunLogin();
    EXPECT_TRUE(manager->token().empty());
    EXPECT_EQ(carrier.registerCount(), 2);
    EXPECT_EQ(carrier.prefetchCount(), 4);
    // One interval brings the count from 4 to 5. Had the first call's timer lived on, there would
    // be two more fetches and a 6.
    env.advance(YiDunLoginManager::prefetchInterval);
    EXPECT_EQ(carrier.prefetchCount(), 5);

    // Any stored login stops it.
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "t" } });
    EXPECT_FALSE(manager->isPrefetching());
    env.advance(3 * YiDunLoginManager::prefetchInterval);
    EXPECT_EQ(carrier.prefetchCount(), 5);
}

TEST_F(OneTapServiceTest, WithoutABusinessIdNothingIsRegisteredOrFetchedAheadButAStartStillFetches)
{
    JOVLoginInfoTools::saveIndexAppInfo({ { "yidun_business_id", "" } });
    manager->initYiDunLogin();
    EXPECT_EQ(carrier.registerCount(), 0);
    EXPECT_EQ(carrier.prefetchCount(), 0);
    EXPECT_FALSE(manager->isPrefetching());
    start();
    EXPECT_EQ(carrier.registerCount(), 0);
    // The start fetches for itself, once and without registering, then waits for the answer before
    // it shows the page.
    EXPECT_EQ(carrier.prefetchCount(), 1);
    EXPECT_EQ(carrier.page(), nullptr);
    ASSERT_TRUE(carrier.answerPrefetch("ct-1"));
    ui.pump();
    EXPECT_NE(carrier.page(), nullptr);
}

TEST_F(OneTapServiceTest, AStartWithATokenGoesStraightToThePageAndASuccessClosesItSavesTheLoginAndReportsZero)
{
    manager->initYiDunLogin();
    ASSERT_TRUE(carrier.answerPrefetch("ct-held"));
    ui.pump();
    // Two by now, as an initialisation starts two. The start must not add a third, because the
    // token is at hand.
    const int fetched = carrier.prefetchCount();
    start();
    EXPECT_EQ(carrier.prefetchCount(), fetched);
    ASSERT_NE(carrier.page(), nullptr);

    // Captures from here to the end of the test, so it covers the authorisation, the server call
    // and the next start. None of the three tokens may turn up in it.
    const platform::testing::CapturedLog log;
    carrier.answerAuthorization("at-1");
    ui.pump();
    const auto* sent = env.server().lastRequestTo("user/one_click_login");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("yidun_token"), "ct-held");
    EXPECT_EQ(sent->field("accessToken"), "at-1");
    EXPECT_EQ(codes, std::vector<int> { 0 });
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-1"));
    EXPECT_EQ(JOVLoginInfoTools::getUserLoginInfo()->account, Text("wanjia2024"));
    EXPECT_EQ(carrier.page(), nullptr);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // Saving the login stopped the timer; a token serves one login, so the next start fetches first.
    EXPECT_FALSE(manager->isPrefetching());
    env.advance(2 * YiDunLoginManager::prefetchInterval);
    EXPECT_EQ(carrier.prefetchCount(), fetched);
    EXPECT_TRUE(manager->token().empty());
    start();
    EXPECT_EQ(carrier.prefetchCount(), fetched + 1);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("ct-held"), std::string::npos) << line;
        EXPECT_EQ(line.find("at-1"), std::string::npos) << line;
        EXPECT_EQ(line.find("tk-1"), std::string::npos) << line;
    }
}

TEST_F(OneTapServiceTest, AFailedPrefetchDuringAStartToastsReportsTwoAndClosesWhatThePresenterShows)
{
    screen->presentViewController(std::make_shared<platform::ui::ViewController>(), false);
    ui.pump();
    start();
    ASSERT_TRUE(carrier.failPrefetch());
    ui.pump();
    EXPECT_EQ(toast(), YiDunLoginManager::failureMessage);
    EXPECT_EQ(codes, std::vector<int> { 2 });
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(carrier.authorizeCount(), 0);

    // One from the timer fails quietly.
    codes.clear();
    ui.advance(1.5);
    manager->initYiDunLogin();
    // failPrefetch returns false once nothing waits, so the loop fails both fetches the
    // initialisation started.
    while (carrier.failPrefetch()) { }
    ui.pump();
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(ui.find<JOVBaseTipsView>(), nullptr);
}

TEST_F(OneTapServiceTest, ARefusedAuthorisationToastsAndReportsTwoUnlessThePageExplainedItAlready)
{
    // All four show the toast. The last three report nothing, so the caller takes no step of its
    // own after them.
    const std::pair<const char*, std::vector<int>> refusals[] = {
        { "200020", { 2 } },
        { "200087", {} },
        { "200089", {} },
        { "200060", {} },
    };
    for (const auto& [resultCode, reported] : refusals) {
        SCOPED_TRACE(resultCode);
        codes.clear();
        startToThePage();
        carrier.refuseAuthorization(resultCode);
        ui.pump();
        EXPECT_EQ(toast(), YiDunLoginManager::failureMessage);
        EXPECT_EQ(codes, reported);
        EXPECT_EQ(requestsTo(), 0u);
        ui.advance(1.5);
    }
}

TEST_F(OneTapServiceTest, ARefusalSendsTheScreenEnclosingThePresenterBackOne)
{
    auto first = std::make_shared<platform::ui::ViewController>();
    auto stack = std::make_shared<platform::ui::NavigationController>(first);
    // The fixture booted the screen by itself. Here it has a page beneath it in a stack, which is
    // what the refusal has to go back to.
    ui.boot(stack);
    stack->pushViewController(screen, false);
    ui.pump();
    startToThePage();
    carrier.refuseAuthorization("200020");
    ui.pump();
    EXPECT_EQ(stack->topViewController(), first.get());
}

TEST_F(OneTapServiceTest, AFailedServerLoginToastsItsMessageReportsTwoFetchesANewTokenAndLeavesThePage)
{
    // The server's own message is shown where it sent one. A reply without one falls back to the
    // default title, and a call that never got through has its own text.
    const std::pair<FakeReply, std::string> failures[] = {
        { FakeReply::json({ { "code", 0 }, { "msg", "本机号码未注册" } }), "本机号码未注册" },
        { FakeReply::json({ { "code", 0 } }), JOVBaseTipsView::defaultTitle },
        { FakeReply::transportFailure(), "盒子开小差啦" },
    };
    for (const auto& [answer, shown] : failures) {
        SCOPED_TRACE(shown);
        codes.clear();
        env.server().route("user/one_click_login", answer);
        startToThePage();
        const int fetched = carrier.prefetchCount();
        // Pressing the page's button gives the authorisation here, so answerAuthorization is not
        // called.
        ASSERT_TRUE(ui.tap(carrier.page()->loginButton()));
        EXPECT_EQ(codes, std::vector<int> { 2 });
        EXPECT_EQ(toast(), shown);
        EXPECT_EQ(carrier.prefetchCount(), fetched + 1);
        EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
        EXPECT_NE(carrier.page(), nullptr);
        // The new token's answer changes nothing on screen; a failed one leaves none, so that the next
        // round fetches first again.
        ASSERT_TRUE(carrier.failPrefetch());
        ui.pump();
        EXPECT_TRUE(manager->token().empty());
        EXPECT_EQ(codes, std::vector<int> { 2 });
        carrier.closePage({});
        ui.advance(1.5);
        ui.pump();
    }
}

TEST_F(OneTapServiceTest, OtherWaysReportsOneWhileThePageIsUpThenClosesIt)
{
    startToThePage();
    ASSERT_TRUE(ui.tapText(YiDunLoginManager::otherWaysTitle));
    EXPECT_EQ(codes, std::vector<int> { 1 });
    EXPECT_EQ(pageUpAtResult, std::vector<bool> { true });
    ui.pump();
    EXPECT_EQ(carrier.page(), nullptr);
    EXPECT_EQ(requestsTo(), 0u);
}

TEST_F(OneTapServiceTest, ThePageIsSetUpWithTheAppsLookForEachLoginType)
{
    for (const unsigned loginType : { 0u, 1u, 2u }) {
        SCOPED_TRACE(loginType);
        startToThePage(loginType);
        const auto& settings = carrier.pageSettings();
        EXPECT_EQ(settings.hidesBackArrow, loginType != 2);
        EXPECT_EQ(settings.presenter.lock(), screen);
        // Places are shares of the screen's height. At 812 points the button's top is 227.36,
        // privacyBottom is 373.52 and the other-ways label starts at 617.12.
        EXPECT_EQ(settings.loginButtonTop, 0.28 * 812);
        EXPECT_EQ(settings.loginButtonCornerRadius, 22);
        EXPECT_EQ(settings.loginButtonTitle, "本机号码一键登录");
        EXPECT_EQ(settings.checkBoxUncheckedImage, "ico-xuanze-n");
        EXPECT_EQ(settings.checkBoxCheckedImage, "ico-xuanze-s");
        EXPECT_EQ(settings.checkBoxSize, 18);
        EXPECT_EQ(settings.privacyBottom, 0.46 * 812);
        EXPECT_EQ(settings.privacyText, "登录即同意《默认》、《隐私政策》和《用户协议》并授权游戏盒子使用本机号码登录");
        // What the user reads names the carrier's own agreement where the setting holds its mark.
        ASSERT_NE(carrier.page(), nullptr);
        EXPECT_EQ(carrier.page()->privacyLabel().text(),
            "登录即同意" + carrier.agreementTitle() + "、《隐私政策》和《用户协议》并授权游戏盒子使用本机号码登录");
        EXPECT_EQ(settings.firstAgreementText, "《隐私政策》");
        EXPECT_EQ(settings.secondAgreementText, "《用户协议》");
        EXPECT_EQ(settings.firstAgreementAddress, "http://box.example/privacy");
        EXPECT_EQ(settings.secondAgreementAddress, "http://box.example/agreement");
        EXPECT_TRUE(settings.privacyState);
        EXPECT_EQ(settings.title, "免密登录");
        EXPECT_TRUE(settings.hidesTitle);
        EXPECT_TRUE(settings.hidesLogo);
        EXPECT_EQ(settings.logo, nullptr);
        auto* otherWays = dynamic_cast<platform::ui::Label*>(ui.findText(YiDunLoginManager::otherWaysTitle));
        ASSERT_NE(otherWays, nullptr);
        EXPECT_EQ(otherWays->frame(), (platform::ui::Rect { 0, 0.76 * 812, 375, 20 }));
        ASSERT_TRUE(ui.tapText(YiDunLoginManager::otherWaysTitle));
    }
}

TEST_F(OneTapServiceTest, OnlyALogoAddressWithHttpIsFetchedAndShownAt360By186DesignPixels)
{
    env.server().route("logo.png", FakeReply::bytes(pngOf(300, 100), "image/png"));
    const std::pair<const char*, bool> logos[] = {
        { "logo.png", false },
        { "ftp://box.example/logo.png", false },
        { "http://box.example/logo.png", true },
    };
    for (const auto& [address, shown] : logos) {
        SCOPED_TRACE(address);
        env.server().clearRequests();
        JOVLoginInfoTools::saveIndexAppInfo({ { "yidun_business_id", "biz-7" }, { "app_login_logo", address } });
        startToThePage();
        // Kept by reference, so the picture that arrives later can be seen through it further
        // down.
        const auto& settings = carrier.pageSettings();
        EXPECT_EQ(settings.hidesLogo, !shown);
        // The page is up before the picture: it comes when it comes.
        if (shown) {
            EXPECT_TRUE(env.runUntil([&] { return carrier.pageSettings().logo != nullptr; }));
        }
        // For the two addresses that are not fetched, this is the chance for a request to go out;
        // the count of 0 below then means that none was made.
        ui.pump();
        EXPECT_EQ(settings.logo != nullptr, shown);
        EXPECT_EQ(env.server().requestsTo("logo.png").size(), shown ? 1u : 0u);
        if (shown) {
            ASSERT_NE(ui.findIdentifier(platform::sdk::CarrierLoginPage::logoName), nullptr);
            EXPECT_EQ(settings.logoWidth, JOVToolClass::weightWithPX(360));
            EXPECT_EQ(settings.logoHeight, JOVToolClass::heightWithPX(186));
            ui.screenshotNamed("one-tap-carrier-page-with-logo");
        }
        ASSERT_TRUE(ui.tapText(YiDunLoginManager::otherWaysTitle));
    }
}

TEST_F(OneTapServiceTest, APicturesWidthAt180DesignPixelsHighIsZeroWhenItDoesNotLoad)
{
    env.server().route("wide.png", FakeReply::bytes(pngOf(300, 100), "image/png"));
    env.server().route("broken.png", FakeReply::bytes("not a picture", "image/png"));
    env.server().route("gone.png", FakeReply::text("gone", 404));
    // Turns the callback into a return value. -1 stands for a callback that never came, which
    // keeps it apart from the 0 of a picture that did not load.
    const auto widthOf = [&](const std::string& address) {
        std::optional<double> width;
        YiDunLoginManager::getImageWidthWithURL(address, [&](double given) { width = given; });
        EXPECT_FALSE(width.has_value()) << "handed over later, never while the caller waits";
        env.runUntil([&] { return width.has_value(); });
        return width.value_or(-1);
    };
    // The picture is three times as wide as it is high, so at a height of 180 design pixels it is
    // three times that height wide.
    EXPECT_DOUBLE_EQ(widthOf("http://box.example/wide.png"), 3 * JOVToolClass::heightWithPX(180));
    // Bytes that are no picture, a 404, an empty address and a bare name all still call back, with
    // 0, so the caller is not left waiting in any of these cases.
    for (const char* address : { "http://box.example/broken.png", "http://box.example/gone.png", "", "wide.png" })
        EXPECT_EQ(widthOf(address), 0) << address;
}

// A picture server that sends its bytes one at a time, slowly: the one-tap page's logo must not hold
// the app up while it comes.
TEST_F(OneTapServiceTest, ALogoThatTricklesInHoldsNothingUpAndTheLoopKeepsTurning)
{
    platform::testing::LoopbackServer pictures;
    // Shared with the handler, which runs on the server's own threads: hence atomics, and shared
    // pointers that live as long as the handler does.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto bytesSent = std::make_shared<std::atomic<int>>(0);
    pictures.server().Get("/logo.png", [stop, bytesSent](const httplib::Request&, httplib::Response& response) {
        const std::string logo = pngOf(300, 100);
        // The library calls this again until the whole length is written or it returns false. The
        // offset is the position of the next byte, so each call sends one. The wait is cut into
        // five of 10 ms, so that a stop is noticed quickly.
        response.set_content_provider(logo.size(), "image/png", [stop, bytesSent, logo](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // A byte every 50 ms: far over a minute for the whole picture.
            for (int wait = 0; wait < 5 && !*stop; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ++*bytesSent;
            return !*stop && sink.write(logo.data() + offset, 1);
        });
    });
    // Replaces the fake server's transport, so the logo really travels over a socket. The carrier
    // is still the fake one, and the agreements are stored, so the page needs no server to come
    // up.
    env.environment().transport = std::make_shared<platform::net::CurlTransport>(env.environment().runLoop);
    JOVLoginInfoTools::saveIndexAppInfo({ { "yidun_business_id", "biz-7" }, { "app_login_logo", pictures.baseURL() + "/logo.png" } });

    startToThePage();
    EXPECT_TRUE(carrier.page() != nullptr);
    bool fired = false;
    // A timer on real time: it can fire only if the loop is not blocked by the download.
    env.environment().runLoop->scheduleOnRealTime(0.1, [&] { fired = true; });
    // More than three bytes means at least four, some 200 ms of trickling, so the picture is known
    // to be under way when the wait ends.
    EXPECT_TRUE(env.runUntil([&] { return fired && *bytesSent > 3; }, 20));
    EXPECT_EQ(carrier.pageSettings().logo, nullptr) << "the picture is still on its way";

    // The app lets go of the exchange first, so that the server's handler is not left waiting.
    *stop = true;
    ASSERT_TRUE(ui.tapText(YiDunLoginManager::otherWaysTitle));
    env.environment().transport.reset();
}

// The carrier's page names and links the agreements: before they have come, it waits for them, and
// when they cannot be had the login fails as a refused one does.
TEST_F(OneTapServiceTest, ThePageWaitsForTheAgreementsItNamesAndFailsWhenTheyCannotBeHad)
{
    // The fixture stored agreements, so they are taken away to make the service ask for them.
    platform::core::UserDefaults::current().removeObjectForKey("kJOVUserProtocolModelNotification");
    env.server().route("user/protocol", FakeReply::json({ { "code", 200 },
                                            { "data", { { "privacy_title", "盒子隐私政策" }, { "privacy_url", "http://box.example/p" },
                                                          { "post_title", "盒子用户协议" }, { "url", "http://box.example/u" } } } }));
    env.server().setHoldsReplies("user/protocol", true);
    start();
    carrier.answerPrefetch("ct-start");
    ui.pump();
    // The token has come, so the agreements are all the page waits for, and no result is reported
    // meanwhile.
    EXPECT_EQ(carrier.page(), nullptr);
    EXPECT_TRUE(codes.empty());
    ASSERT_EQ(env.server().requestsTo("user/protocol").size(), 1u);
    env.server().setHoldsReplies("user/protocol", false);
    env.server().deliverHeldReply("user/protocol", 0);
    ui.pump();
    ASSERT_NE(carrier.page(), nullptr);
    EXPECT_EQ(carrier.pageSettings().firstAgreementText, "《盒子隐私政策》");
    EXPECT_EQ(carrier.pageSettings().secondAgreementAddress, "http://box.example/u");
    ASSERT_TRUE(ui.tapText(YiDunLoginManager::otherWaysTitle));
    ui.pump();
    codes.clear();

    platform::core::UserDefaults::current().removeObjectForKey("kJOVUserProtocolModelNotification");
    env.server().route("user/protocol", FakeReply::transportFailure());
    // No prefetch is answered here and none needs to be: without the agreements the start ends as
    // a failure, with the message of a lost connection.
    start();
    ui.pump();
    EXPECT_EQ(carrier.page(), nullptr);
    EXPECT_EQ(codes, std::vector<int> { 2 });
    EXPECT_EQ(toast(), "盒子开小差啦");
}
