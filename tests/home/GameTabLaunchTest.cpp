/*
 * Starts the complete app against a fake server and follows the first launch from the splash to
 * the tab bar, the game tab and the consent prompt. The constructor prepares settings, replies and
 * the stored guide version, and only then may a test call launch(), because the app reads them
 * while starting. From there, time moves only when the test advances it, which lets it look at the
 * screen before and after the prompt appears.
 */
#include "account/JOVAgreeTipsView.h"
#include "app/AppDelegate.h"
#include "app/JOVGuideVC.h"
#include "app/JOVTabBarViewController.h"
#include "foundation/store/CoreArchive.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "home/JOVTabGameVC.h"
#include "platform/core/Application.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"
#include "tests/support/LaunchedApp.h"

using namespace platform::ui;
using platform::testing::FakeReply;
using platform::testing::UiDriver;

namespace {

// The whole app from its launch: the server offers both kinds of game and every sub-tab, and this
// build's guide was already seen, so the splash goes on to the tab bar as soon as it knows there is
// no advert.
class GameTabLaunchTest : public AppTest {
protected:
    GameTabLaunchTest()
    {
        // Bundle version "7" must equal the value stored under the guide's key below; that match
        // marks the guide as seen.
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" }, { "CFBundleVersion", "7" },
            { "CFBundleShortVersionString", "1.2.0" } });
        const auto ok = [](nlohmann::json data) { return FakeReply::json({ { "code", 200 }, { "data", std::move(data) } }); };
        env.server().route("game/getModel", ok({ { "model", "3" }, { "default_show_sy_h5", "0" }, { "category_show", "1" },
                                                  { "discount_show", "1" }, { "server_show", "1" }, { "rank_show", "1" } }));
        env.server().route("user/about_us", ok({ { "ios_version", "1.2.0" } }));
        env.server().route("user/protocol", ok({ { "privacy_title", "隐私政策" }, { "privacy_url", "https://box.example/privacy" },
                                                  { "post_title", "用户协议" }, { "url", "https://box.example/agreement" } }));
        // Empty data stands for no advert.
        env.server().route("game/open_adv", ok({ { "data", "" } }));
        CoreArchive::setStr("7", JOVGuideVC::versionKey);
    }

    // Half a second is enough to reach the tab bar but too short for the consent prompt, so tests
    // can look at the bare game tab first.
    void launch()
    {
        delegate = launchedApp();
        ui.pump();
        ui.advance(0.5);
    }

    // Held by the fixture so that the app's delegate and its window outlive launch().
    std::shared_ptr<AppDelegate> delegate;
    UiDriver ui { env };
};

} // namespace

TEST_F(GameTabLaunchTest, TheFirstLaunchShowsTheBarTheSubTabsAndThenTheConsent)
{
    launch();
    ASSERT_NE(dynamic_cast<JOVTabBarViewController*>(delegate->window()->rootViewController().get()), nullptr);
    auto* game = dynamic_cast<JOVTabGameVC*>(ui.topScreen());
    ASSERT_NE(game, nullptr);
    // The order counts as well as the content.
    EXPECT_EQ(game->topTitleArr, (std::vector<std::string> { "手游", "分类", "折扣", "开服", "排行", "礼包" }));
    ASSERT_NE(game->selectedModeButton(), nullptr);
    EXPECT_EQ(game->selectedModeButton()->tag(), JOVTabGameVC::mobileModeTag);
    EXPECT_NE(ui.findText("搜索你想要的游戏"), nullptr);
    // The prompt must not be there yet; one second later it is.
    EXPECT_EQ(ui.find<JOVAgreeTipsView>(), nullptr);
    ASSERT_TRUE(ui.screenshotNamed("launch-game-tab"));

    ui.advance(1.0);
    ASSERT_NE(ui.find<JOVAgreeTipsView>(), nullptr);
    EXPECT_NE(ui.findTextContaining("更新了《隐私政策》与《用户协议》"), nullptr);
    ASSERT_TRUE(ui.screenshotNamed("launch-consent"));

    ASSERT_TRUE(ui.tapText("同意"));
    EXPECT_EQ(ui.find<JOVAgreeTipsView>(), nullptr);
    // Agreeing has to store the answer as well as close the prompt.
    EXPECT_EQ(JOVLoginInfoTools::getUserAgreeTipsStatus(), Text("1"));
}
