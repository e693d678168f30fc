#include "account/YiDunLoginManager.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/sdk/CarrierLogin.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using platform::sdk::CarrierLogin;
using platform::testing::FakeReply;

using YiDunLoginManagerTest = platform::testing::EnvironmentTest;

TEST_F(YiDunLoginManagerTest, OneSharedInstancePerEnvironment)
{
    const auto first = YiDunLoginManager::shareInstance();
    EXPECT_EQ(YiDunLoginManager::shareInstance(), first);
    {
        platform::testing::TestEnvironment other;
        EXPECT_NE(YiDunLoginManager::shareInstance(), first);
    }
    EXPECT_EQ(YiDunLoginManager::shareInstance(), first);
}

TEST_F(YiDunLoginManagerTest, CancellingWhenNoTimerRunsDoesNothing)
{
    const auto manager = YiDunLoginManager::shareInstance();
    manager->cancelNSTimer();
    manager->cancelNSTimer();
    EXPECT_EQ(env.pump(), 0);
}

namespace {

// The service with the app information's business id, a screen to present the carrier's page over,
// and the results it reports.
class OneTapServiceTest : public platform::testing::EnvironmentTest {
protected:
    OneTapServiceTest()
    {
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" } });
        JOVLoginInfoTools::saveIndexAppInfo({ { "yidun_business_id", "biz-7" } });
        ui.boot(screen);
        env.server().route("user/one_click_login",
            FakeReply::json({ { "code", 200 }, { "msg", "ok" }, { "data", { { "token", "tk-1" }, { "account", "wanjia2024" } } } }));
    }

    void start(unsigned loginType = 2)
    {
        manager->startYiDunLoginWithVC(screen, loginType, [this](int code) { codes.push_back(code); });
        ui.pump();
    }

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
};

} // namespace

TEST_F(OneTapServiceTest, StartingRegistersTheBusinessAndKeepsOneTimerThatFetchesATokenEvery110Seconds)
{
    manager->initYiDunLogin();
    EXPECT_EQ(carrier.businessId(), "biz-7");
    // One fetch at once, one from the timer fired at once.
    EXPECT_EQ(carrier.prefetchCount(), 2);
    env.pump();
    EXPECT_FALSE(manager->token().empty());
    manager->initYiDunLogin();
    EXPECT_TRUE(manager->token().empty());
    EXPECT_EQ(carrier.prefetchCount(), 4);
    env.advance(YiDunLoginManager::prefetchInterval);
    EXPECT_EQ(carrier.prefetchCount(), 5);

    // Any stored login stops it.
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "t" } });
    EXPECT_FALSE(manager->isPrefetching());
    env.advance(3 * YiDunLoginManager::prefetchInterval);
    EXPECT_EQ(carrier.prefetchCount(), 5);
}

TEST_F(OneTapServiceTest, WithoutABusinessIdNothingIsRegisteredOrFetchedAhead)
{
    JOVLoginInfoTools::saveIndexAppInfo({ { "yidun_business_id", "" } });
    manager->initYiDunLogin();
    EXPECT_EQ(carrier.registerCount(), 0);
    EXPECT_EQ(carrier.prefetchCount(), 0);
    EXPECT_FALSE(manager->isPrefetching());
}

TEST_F(OneTapServiceTest, AStartWithATokenShowsThePageAtOnceAndTheLoginTypeDecidesTheBackArrow)
{
    manager->initYiDunLogin();
    env.pump();
    const int fetched = carrier.prefetchCount();
    start(0);
    EXPECT_EQ(carrier.prefetchCount(), fetched);
    ASSERT_NE(carrier.page(), nullptr);
    EXPECT_TRUE(carrier.pageSettings().hidesBackArrow);
    EXPECT_EQ(carrier.pageSettings().loginButtonTitle, "本机号码一键登录");

    ASSERT_TRUE(ui.tap(carrier.page()->loginButton()));
    EXPECT_EQ(codes, std::vector<int> { 0 });
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-1"));
    EXPECT_EQ(carrier.page(), nullptr);
    // A token serves one login: the next start fetches one first.
    EXPECT_TRUE(manager->token().empty());
    start(2);
    EXPECT_EQ(carrier.prefetchCount(), fetched + 1);
    EXPECT_FALSE(carrier.pageSettings().hidesBackArrow);
}

TEST_F(OneTapServiceTest, ARefusedAuthorisationToastsAndReportsTwoUnlessThePageExplainedItAlready)
{
    const std::pair<const char*, std::vector<int>> refusals[] = {
        { "200020", { 2 } },
        { "200087", {} },
        { "200089", {} },
        { "200060", {} },
    };
    for (const auto& [resultCode, reported] : refusals) {
        SCOPED_TRACE(resultCode);
        codes.clear();
        start();
        carrier.refuseAuthorization(resultCode);
        ui.pump();
        EXPECT_EQ(toast(), YiDunLoginManager::failureMessage);
        EXPECT_EQ(codes, reported);
        ui.advance(1.5);
    }
}

TEST_F(OneTapServiceTest, ARefusedServerReplyToastsItsMessageReportsTwoAndFetchesANewToken)
{
    env.server().route("user/one_click_login", FakeReply::json({ { "code", 0 } }));
    start();
    const int fetched = carrier.prefetchCount();
    ASSERT_TRUE(ui.tap(carrier.page()->loginButton()));
    EXPECT_EQ(codes, std::vector<int> { 2 });
    EXPECT_EQ(toast(), JOVBaseTipsView::defaultTitle);
    EXPECT_EQ(carrier.prefetchCount(), fetched + 1);
    EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
    // The page stays for another try.
    EXPECT_NE(carrier.page(), nullptr);
}
