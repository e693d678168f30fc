/*
 * Plays the QQ and WeChat logins from the app's side and checks what the login screen hears of
 * them. A test hands the shared manager a recording screen, starts a login, gives the answer
 * through QQApi or as a callback address to the WeChat manager, and compares the lines the screen
 * wrote down. A login stays pending until it is answered or the user comes back from another app,
 * and a further tap in between is ignored. The order of taps, answers and returns is therefore
 * what the tests are about.
 */
#include "foundation/net/SigningSalt.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Application.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WechatApi.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppTest.h"
#include "web/ZHOauthManagerDelegate.h"
#include "web/ZHQQManager.h"
#include "web/ZHWechatManager.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using platform::sdk::QQApi;
using platform::sdk::WechatApi;
using ::testing::ElementsAre;

namespace {

// A login screen as the bridges see it: it writes down what it hears.
class RecordingScreen : public ZHOauthManagerDelegate {
public:
    // Writes one line such as: success 2 {"code":"c1"}. The number is the enum's value, and dump()
    // gives compact JSON with sorted keys, so the expected lines can be compared as plain text.
    void oauthSuccessWithoauthType(ZHOauthType type, const nlohmann::json& callBackData) override
    {
        heard.push_back("success " + std::to_string(static_cast<int>(type)) + " " + callBackData.dump());
    }
    void oauthFailed(ZHOauthType type) override { heard.push_back("failed " + std::to_string(static_cast<int>(type))); }

    // Successes and failures share one list in order of arrival, so a single ElementsAre checks
    // the order and also that nothing was reported twice.
    std::vector<std::string> heard;
};

class OauthBridgesTest : public AppTest {
protected:
    OauthBridgesTest() { ui.boot(std::make_shared<platform::ui::ViewController>()); }

    // Empty when no tips view is up, so comparing with "" checks that nothing was shown.
    std::string toast()
    {
        auto* shown = ui.find<JOVBaseTipsView>();
        return shown ? shown->label().text() : std::string();
    }

    // Leaves and returns with no answer in between, which makes the managers give up the pending
    // login and accept a new one.
    static void comeBackFromAnotherApp()
    {
        platform::core::Application::current().enterBackground();
        platform::core::Application::current().enterForeground();
    }

    // Built from the base class's env, which exists by then, and ready before the constructor's
    // body boots the first screen.
    platform::testing::UiDriver ui { env };
    std::shared_ptr<RecordingScreen> screen = std::make_shared<RecordingScreen>();
};

} // namespace

// Four logins, each ended before the next begins, since a tap during a pending one would ask
// nothing. Only the first succeeds; the empty token, the refusal and the lost network each report
// one failure.
TEST_F(OauthBridgesTest, TheQQLoginAsksTheQQAppForItsFourPermissionsAndReportsEachEnd)
{
    const auto qq = ZHQQManager::shareInstance();
    qq->initWithAppId();
    qq->qqLoginWithdelegate(screen);
    auto& api = QQApi::current();
    ASSERT_EQ(api.authorizeCount(), 1);
    EXPECT_THAT(api.lastPermissions(), ElementsAre("get_user_info", "get_simple_userinfo", "get_info", "get_other_info"));
    EXPECT_FALSE(api.lastAuthorizeInWebPage());

    api.allowLogin("qq-token", "open-7");
    qq->qqLoginWithdelegate(screen);
    // An allowed login with an empty token is a failure, even though the open id is there.
    api.allowLogin("", "open-7");
    qq->qqLoginWithdelegate(screen);
    api.refuseLogin(true);
    qq->qqLoginWithdelegate(screen);
    api.loseNetwork();
    EXPECT_THAT(screen->heard, ElementsAre(R"(success 0 {"access_token":"qq-token","openid":"open-7"})", "failed 0", "failed 0", "failed 0"));
}

TEST_F(OauthBridgesTest, TheQQLoginReportsOnlyToTheLastScreenThatIsStillThere)
{
    const auto qq = ZHQQManager::shareInstance();
    qq->initWithAppId();
    auto earlier = std::make_shared<RecordingScreen>();
    qq->qqLoginWithdelegate(earlier);
    // A second tap while QQ is asked does not ask again, nor take the answer from the first.
    qq->qqLoginWithdelegate(screen);
    EXPECT_EQ(QQApi::current().authorizeCount(), 1);
    EXPECT_EQ(qq->delegate(), earlier);
    // The user came back without answering: the next screen's login is asked anew, and only it hears.
    comeBackFromAnotherApp();
    qq->qqLoginWithdelegate(screen);
    EXPECT_EQ(QQApi::current().authorizeCount(), 2);
    QQApi::current().allowLogin("t", "o");
    EXPECT_TRUE(earlier->heard.empty());
    EXPECT_EQ(screen->heard.size(), 1u);

    qq->qqLoginWithdelegate(screen);
    // The fixture lets go of the screen while the login is pending, so the answer arrives for a
    // screen that has gone.
    screen.reset();
    QQApi::current().allowLogin("t", "o");
    EXPECT_EQ(qq->delegate(), nullptr);
}

TEST_F(OauthBridgesTest, WithoutAQQAppIdTheLoginToastsAndAsksNothing)
{
    // Has to come before initWithAppId, so that there is no QQ id to be found when the login
    // starts.
    env.setBundleSettings({ { "CFBundleURLTypes", nlohmann::json::array() } });
    const auto qq = ZHQQManager::shareInstance();
    qq->initWithAppId();
    qq->qqLoginWithdelegate(screen);
    EXPECT_EQ(toast(), "QQAPPID未配置，登录失败");
    EXPECT_EQ(QQApi::current().authorizeCount(), 0);
    // The refused login leaves no delegate behind, unlike the WeChat login without its link, which
    // goes on.
    EXPECT_EQ(qq->delegate(), nullptr);
}

TEST_F(OauthBridgesTest, TheWeChatLoginCarriesAFreshStateAndOnlyItsOwnAnswerSucceeds)
{
    const auto wechat = ZHWechatManager::shareInstance();
    wechat->initWithAppId();
    const auto& api = WechatApi::current();
    // Builds the address WeChat would open the app with, the app id being its scheme. The manager
    // must claim the address even when it rejects the answer, hence the EXPECT_TRUE for every
    // case.
    const auto answer = [&](int errCode, const std::string& code, const std::string& state) {
        EXPECT_TRUE(wechat->handleOpenURL(api.appId() + "://oauth?errCode=" + std::to_string(errCode) + "&code=" + code + "&state=" + state));
    };

    wechat->weChatLoginWithdelegate(screen);
    // A second tap while WeChat is asked asks nothing: the state asked for stays the one answered.
    wechat->weChatLoginWithdelegate(screen);
    ASSERT_EQ(api.authRequests().size(), 1u);
    // The user came back without answering: the next login is asked anew.
    comeBackFromAnotherApp();
    wechat->weChatLoginWithdelegate(screen);
    ASSERT_EQ(api.authRequests().size(), 2u);
    const auto& request = api.authRequests().back();
    EXPECT_EQ(request.scope, "snsapi_userinfo");
    EXPECT_NE(request.state, api.authRequests().front().state);
    // The state is handed to another app, so the salt that signs requests must not appear in it.
    EXPECT_EQ(request.state.find(kRequestSigningSalt), std::string::npos);
    EXPECT_EQ(toast(), "");

    // The earlier request's state is no longer the one asked for.
    answer(0, "c0", api.authRequests().front().state);
    // The wrong state ended the login before as a failure, so a new one is needed before a right
    // answer can succeed.
    wechat->weChatLoginWithdelegate(screen);
    answer(0, "c1", api.authRequests().back().state);
    // The same answer again is a replay.
    answer(0, "c1", api.authRequests().back().state);
    wechat->weChatLoginWithdelegate(screen);
    answer(-2, "", api.authRequests().back().state);
    // In order: the outdated state with "c0" fails, "c1" with the current state succeeds, its
    // replay fails, and errCode -2 fails although its state is the right one.
    EXPECT_THAT(screen->heard, ElementsAre("failed 2", R"(success 2 {"code":"c1"})", "failed 2", "failed 2"));
}

TEST_F(OauthBridgesTest, WithoutAUniversalLinkTheWeChatLoginToastsAndGoesOn)
{
    env.setBundleSettings({ { "VAROBASEURL", "" } });
    const auto wechat = ZHWechatManager::shareInstance();
    wechat->weChatLoginWithdelegate(screen);
    EXPECT_EQ(toast(), "微信初始化失败，请稍后再试~");
    // The toast does not stop this login: the screen stays the delegate and can still hear an
    // answer.
    EXPECT_EQ(wechat->delegate(), screen);
}
