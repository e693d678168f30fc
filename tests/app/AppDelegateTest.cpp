/*
 * Runs AppDelegate against a fake server and a fake bundle, and checks what a launch sends, stores
 * and puts on screen, and how links, rotation and tab notices are answered afterwards. Most tests
 * set their server routes, call launch() and then pump the environment so that replies reach the
 * records in JOVLoginInfoTools. Routes and earlier stored values have to be in place before
 * launch(), because launching is what sends the requests. The login hooks outlive a single test,
 * so the test that clears them puts them back.
 */
#include "account/AccountLoginHooks.h"
#include "app/AppDelegate.h"
#include "foundation/net/LaunchRecords.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/LoginHooks.h"
#include "platform/core/Application.h"
#include "platform/core/NotificationCenter.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WechatApi.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "video/JOVTabVideoVC.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::core::NotificationCenter;
using platform::testing::EnvironmentTest;
using platform::testing::FakeReply;
using ::testing::ElementsAre;

namespace {

class AppDelegateTest : public EnvironmentTest {
protected:
    AppDelegateTest()
    {
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" }, { "CFBundleIdentifier", "com.gamebox.App2" },
            { "CFBundleURLTypes",
                { { { "CFBundleURLName", "VAROWXAPPID" }, { "CFBundleURLSchemes", { "wx1234abcd" } } },
                    { { "CFBundleURLName", "VAROQQAPPID" }, { "CFBundleURLSchemes", { "tencent1101234567" } } } } } });
    }

    // Does not pump, so a test that needs the stored answers calls env.pump() itself. Calling it
    // again replaces the delegate with a new one while the stored records stay, which is how a
    // later launch is played. A failed assertion in here leaves this helper, not the test that
    // called it.
    void launch()
    {
        delegate = std::make_shared<AppDelegate>();
        platform::core::Application::current().setDelegate(delegate);
        ASSERT_TRUE(delegate->didFinishLaunching({}));
    }

    // The envelope of an accepted reply. The code matters: the same shape with code 500 must leave
    // the stored records alone.
    static nlohmann::json success(nlohmann::json data) { return { { "code", 200 }, { "msg", "ok" }, { "data", std::move(data) } }; }

    // Null until launch() has run.
    std::shared_ptr<AppDelegate> delegate;
};

} // namespace

TEST_F(AppDelegateTest, ModelStatusFollowsTheServersModeAndDefault)
{
    struct Case {
        nlohmann::json data;
        std::string status;
    };
    // Mode 3, as text or number, hands on default_show_sy_h5 as it stands, even "7", except that
    // "0", null and a missing value become "1". Mode 2 gives "2" whatever the default says, and no
    // model gives the empty status.
    const Case cases[] = {
        { { { "model", "3" }, { "default_show_sy_h5", "2" } }, "2" },
        { { { "model", 3 }, { "default_show_sy_h5", "0" } }, "1" },
        { { { "model", "3" }, { "default_show_sy_h5", nullptr } }, "1" },
        { { { "model", "3" } }, "1" },
        { { { "model", "2" }, { "default_show_sy_h5", "1" } }, "2" },
        { { { "trade_show", "1" } }, "" },
        { { { "model", "3" }, { "default_show_sy_h5", "7" } }, "7" },
    };
    // The dumped data names the failing row.
    for (const auto& [data, status] : cases)
        EXPECT_EQ(LaunchRecords::modelStatusFromSwitches(data), status) << data.dump();
}

TEST_F(AppDelegateTest, LaunchGivesTheBaseScreensTheLoginScreen)
{
    // Hooks are cleared first, so a login screen found after launch() can only come from the
    // launch itself.
    LoginHooks::install({});
    EXPECT_EQ(LoginHooks::makeLoginScreen(), nullptr);
    launch();
    // Created before the hooks are installed again, so it shows what launch() set up. The null
    // check comes after that installation because a failing ASSERT returns at once and would leave
    // the hooks unrestored.
    const auto login = LoginHooks::makeLoginScreen();
    // As the other tests of this process found them.
    AccountLoginHooks::install();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->className(), "JOVLoginVC");
}

TEST_F(AppDelegateTest, LaunchSendsBothRequestsAndStoresTheirAnswersInEitherOrder)
{
    env.server().route("game/getModel", FakeReply::json(success({ { "model", "3" }, { "default_show_sy_h5", "2" }, { "trade_show", "1" } })));
    env.server().route("user/about_us", FakeReply::json(success({ { "ios_version", "1.2.0" }, { "qq", "800800" } })));
    // Holding both replies keeps the two requests open together, so the test can choose the order
    // of the answers.
    env.server().setHoldsReplies(true);
    launch();

    // Must be an ASSERT: the lines below index both requests.
    ASSERT_EQ(env.server().requests().size(), 2u);
    EXPECT_EQ(env.server().requests()[0].path, "/app/game/getModel");
    EXPECT_EQ(env.server().requests()[0].field("ios_wxpay_scheme"), "com.gamebox.App2");
    EXPECT_EQ(env.server().requests()[1].path, "/app/user/about_us");
    EXPECT_FALSE(env.server().requests()[1].hasField("ios_wxpay_scheme"));

    // The app information answers first.
    env.server().deliverHeldReply(1);
    env.pump();
    EXPECT_EQ(JOVLoginInfoTools::getIndexAppInformation()->ios_version, Text("1.2.0"));
    // The first answer must not mark the other record as stored.
    EXPECT_FALSE(JOVLoginInfoTools::getkGameGetModel().isPresent());
    env.server().deliverHeldReply(0);
    env.pump();
    EXPECT_EQ(JOVLoginInfoTools::getkGameGetModel()->trade_show, Text("1"));
    // Derived from the same reply: model "3" with default "2" gives status "2".
    EXPECT_EQ(JOVLoginInfoTools::getAPPBaseModelStatus(), Text("2"));
    // Nothing is posted when they are stored.
    EXPECT_TRUE(NotificationCenter::current().history().empty());
}

TEST_F(AppDelegateTest, FailedOrMisshapenRepliesKeepAnEarlierLaunchsValues)
{
    // None of these replies may touch what an earlier launch stored. (A successful "user/about_us"
    // whose data is a list stores an empty record: see below.)
    const FakeReply failureCode = FakeReply::json(
        { { "code", 500 }, { "msg", "维护中" }, { "data", { { "model", "1" }, { "ios_version", "9.9.9" } } } });
    const struct {
        const char* name;
        FakeReply getModel;
        FakeReply aboutUs;
    } replies[] = {
        { "data is a list", FakeReply::json(success(nlohmann::json::array({ 1, 2 }))), failureCode },
        { "failure code with data", failureCode, failureCode },
        { "transport failure", FakeReply::transportFailure(), FakeReply::transportFailure() },
        { "not JSON", FakeReply::text("<html>"), FakeReply::text("<html>") },
    };
    for (const auto& [name, getModel, aboutUs] : replies) {
        // Seeded again for each row, so one row cannot hide damage done by another. The seed has
        // video_show but no model, while the failure reply carries model "1", so a model found
        // afterwards would mean that the rejected data was stored.
        JOVLoginInfoTools::savekGameGetModel({ { "video_show", "1" } });
        JOVLoginInfoTools::saveAPPBaseModelStatus("2");
        JOVLoginInfoTools::saveIndexAppInfo({ { "ios_version", "1.0.0" } });
        env.server().route("game/getModel", getModel);
        env.server().route("user/about_us", aboutUs);
        launch();
        env.pump();

        EXPECT_EQ(JOVLoginInfoTools::getkGameGetModel()->video_show, Text("1")) << name;
        EXPECT_FALSE(JOVLoginInfoTools::getkGameGetModel()->model.isPresent()) << name;
        EXPECT_EQ(JOVLoginInfoTools::getAPPBaseModelStatus(), Text("2")) << name;
        EXPECT_EQ(JOVLoginInfoTools::getIndexAppInformation()->ios_version, Text("1.0.0")) << name;
    }
}

TEST_F(AppDelegateTest, AboutUsWithoutAnObjectStoresAnEmptyRecord)
{
    JOVLoginInfoTools::saveIndexAppInfo({ { "ios_version", "1.0.0" } });
    env.server().route("user/about_us", FakeReply::json(success(nlohmann::json::array({ "x" }))));
    launch();
    env.pump();
    // Present but without fields: the list replaces the earlier record instead of being ignored,
    // so "1.0.0" is gone. The ASSERT guards the dereference that follows.
    ASSERT_TRUE(JOVLoginInfoTools::getIndexAppInformation().isPresent());
    EXPECT_FALSE(JOVLoginInfoTools::getIndexAppInformation()->ios_version.isPresent());
}

TEST_F(AppDelegateTest, AModeAnswerWithoutModelStoresTheEmptyModeAndLaterRequestsCarryNone)
{
    JOVLoginInfoTools::saveAPPBaseModelStatus("2");
    env.server().route("game/getModel", FakeReply::json(success({ { "trade_show", "1" } })));
    env.server().route("game/index", FakeReply::json(success(nlohmann::json::object())));
    launch();
    env.pump();
    EXPECT_EQ(JOVLoginInfoTools::getAPPBaseModelStatus(), Text(""));
    // The launch request went out before its answer arrived, so it still carries the earlier
    // status "2".
    EXPECT_EQ(env.server().requestsTo("game/getModel").at(0).field("model"), "2");

    // The caller passes no fields, so a model field here could only be added by the request
    // engine. With the empty status stored, it must leave the field out.
    RequestHttpEngine::httpPOSTWithUrl("game/index", {}, [](const nlohmann::json&) { });
    EXPECT_FALSE(env.server().requestsTo("game/index").at(0).hasField("model"));
}

TEST_F(AppDelegateTest, TheWindowShowsTheSplashInANavigationStackWithoutBar)
{
    launch();
    auto window = delegate->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isKeyWindow());
    auto navigation = std::dynamic_pointer_cast<NavigationController>(window->rootViewController());
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(navigation->topViewController()->className(), "JOVViewController");
    EXPECT_EQ(window->overrideUserInterfaceStyle(), InterfaceStyle::light);
    // Both bridges registered themselves from the bundle's identifiers.
    EXPECT_EQ(platform::sdk::QQApi::current().appId(), "1101234567");
    EXPECT_EQ(platform::sdk::WechatApi::current().appId(), "wx1234abcd");
}

TEST_F(AppDelegateTest, TheOwnSchemeInAnyCaseSignalsAPaymentAndStillReachesBothBridges)
{
    launch();
    std::vector<std::string> results;
    auto observation = NotificationCenter::current().addObserver(
        "kCenterUserPayChange", [&](const auto& notice) { results.push_back(notice.userInfo.value("result", "")); });

    // The notice carries what follows the scheme and its colon, here "//safepay/?ret=9000". Both
    // bridges get the URL unchanged, capitals included.
    const std::string url = "COM.GAMEBOX.app02://safepay/?ret=9000";
    EXPECT_TRUE(delegate->openURL(url, {}));
    EXPECT_THAT(results, ElementsAre("//safepay/?ret=9000"));
    EXPECT_THAT(platform::sdk::WechatApi::current().handledURLs(), ElementsAre(url));
    EXPECT_THAT(platform::sdk::QQApi::current().handledURLs(), ElementsAre(url));

    // A foreign scheme is still answered with true but adds no payment result, so the count stays
    // at 1.
    EXPECT_TRUE(delegate->openURL("com.gamebox.app3://x", {}));
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(AppDelegateTest, UniversalLinksGoToWechatThenQQElseNobodyAndAnswerWithTheirHandlersAnswer)
{
    launch();
    auto& wechat = platform::sdk::WechatApi::current();
    auto& qq = platform::sdk::QQApi::current();
    EXPECT_EQ(wechat.universalLink(), "https://box.example/mobile/");

    // toWechat and toQQ count how often one link is handed to each side.
    struct Case {
        std::string link;
        bool answer;
        std::size_t toWechat;
        std::size_t toQQ;
    };
    // The path decides who gets a link, not the host: the second row goes to WeChat although its
    // host is foreign. A link that nobody takes is answered with true.
    const Case cases[] = {
        // The bridge and then WeChat's universal-link handling each see the link.
        { "https://box.example/mobile/wx1234abcd/oauth?code=1&state=s", true, 2, 0 },
        // WeChat's no is the answer: the link is not under the registered universal link.
        { "https://elsewhere.example/wx1234abcd/oauth", false, 2, 0 },
        // QQ's universal links are off: QQ answers no.
        { "https://box.example/qq_conn/1101234567", false, 0, 2 },
        { "https://box.example/other", true, 0, 0 },
    };
    for (const auto& [link, answer, toWechat, toQQ] : cases) {
        // The handled lists keep growing across rows, so each row compares against its own
        // starting size.
        const auto wechatBefore = wechat.handledURLs().size();
        const auto qqBefore = qq.handledURLs().size();
        EXPECT_EQ(delegate->continueUserActivity(link), answer) << link;
        EXPECT_EQ(wechat.handledURLs().size() - wechatBefore, toWechat) << link;
        EXPECT_EQ(qq.handledURLs().size() - qqBefore, toQQ) << link;
    }
}

TEST_F(AppDelegateTest, OrientationsFollowAllowRotation)
{
    launch();
    auto& window = *delegate->window();
    EXPECT_EQ(window.supportedInterfaceOrientations(), InterfaceOrientationMask::portrait);
    // The window asks again at each query, so changing the flag takes effect without a new launch
    // or window.
    delegate->allowRotation = true;
    const auto mask = window.supportedInterfaceOrientations();
    EXPECT_TRUE(contains(mask, InterfaceOrientationMask::landscapeLeft));
    EXPECT_TRUE(contains(mask, InterfaceOrientationMask::landscapeRight));
    EXPECT_FALSE(contains(mask, InterfaceOrientationMask::portrait));
}

TEST_F(AppDelegateTest, TheVideoTabAnnouncesItselfOnceShownAndBeforeItGoes)
{
    launch();
    auto navigation = std::dynamic_pointer_cast<NavigationController>(delegate->window()->rootViewController());
    auto video = std::make_shared<JOVTabVideoVC>();
    // Where the video tab stood in its appearance at the moment of each notice.
    using Seen = std::pair<std::string, ViewController::Appearance>;
    std::vector<Seen> seen;
    auto observation = NotificationCenter::current().addObserver("kTabVideoViewDidAppear", [&](const auto& notice) {
        EXPECT_EQ(notice.sender, video.get());
        // The "?" would reveal a notice without the key. The value is read as text, so the video
        // tab has to post "1" and "0" as strings.
        seen.emplace_back(notice.userInfo.value("appear", "?"), video->appearance());
    });
    // Without animation, both transitions are complete when the calls return, so the list can be
    // checked straight away.
    navigation->pushViewController(video, false);
    navigation->popViewController(false);
    EXPECT_THAT(seen, ElementsAre(Seen("1", ViewController::Appearance::appeared), Seen("0", ViewController::Appearance::disappearing)));
    EXPECT_EQ(video->view()->backgroundColor(), Color::black());
}

TEST_F(AppDelegateTest, TheWindowIsDarkWhileTheVideoTabIsShown)
{
    launch();
    auto& window = *delegate->window();
    auto video = std::make_shared<JOVTabVideoVC>();
    auto navigation = std::dynamic_pointer_cast<NavigationController>(window.rootViewController());
    navigation->pushViewController(video, false);
    EXPECT_EQ(window.overrideUserInterfaceStyle(), InterfaceStyle::dark);
    navigation->popViewController(false);
    EXPECT_EQ(window.overrideUserInterfaceStyle(), InterfaceStyle::light);

    // Posted by hand without a sender: the style follows the value alone. The number 1 counts like
    // the text "1", and null counts as not shown.
    NotificationCenter::current().post("kTabVideoViewDidAppear", nullptr, { { "appear", 1 } });
    EXPECT_EQ(window.overrideUserInterfaceStyle(), InterfaceStyle::dark);
    NotificationCenter::current().post("kTabVideoViewDidAppear", nullptr, { { "appear", nullptr } });
    EXPECT_EQ(window.overrideUserInterfaceStyle(), InterfaceStyle::light);
}
