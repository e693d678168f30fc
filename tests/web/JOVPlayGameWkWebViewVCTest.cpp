#include "WebHostFixture.h"
#include "platform/core/Device.h"
#include "platform/ui/NavigationController.h"
#include "web/JOVPlayGameWkWebViewVC.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using platform::core::DeviceProfile;

namespace {

class GamePlayerTest : public WebHostTest {
protected:
    std::shared_ptr<JOVPlayGameWkWebViewVC> play(const std::string& fullscreen, const DeviceProfile& device)
    {
        stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(stack, device);
        auto player = std::make_shared<JOVPlayGameWkWebViewVC>();
        player->setGame_id("1002");
        player->setScreen_type("0");
        player->setFullscreen(fullscreen);
        stack->pushViewController(player, true);
        ui.pump();
        return player;
    }

    std::shared_ptr<NavigationController> stack;
};

} // namespace

TEST_F(GamePlayerTest, ThePlayerLoadsTheGamesStartPageLoggedInThroughAPageCode)
{
    logIn("tk9");
    answerCode("code-1");
    auto player = play("0", DeviceProfile::homeIndicator());
    ASSERT_EQ(codeRequests(), 1u);
    ASSERT_TRUE(player->wkWebview());
    const auto handOff = readHandOff(player->wkWebview()->loadedRequests().back().url);
    ASSERT_TRUE(handOff);
    EXPECT_EQ(handOff->code, "code-1");
    EXPECT_EQ(handOff->target, "http://box.example/mobile/game/open_game/game_id/1002/token/tk9/is_ios/1/pid/77.html");
    EXPECT_EQ(player->wkWebview()->frame(), (Rect { 0, 0, 375, 812 }));
    EXPECT_TRUE(player->prefersStatusBarHidden());
    EXPECT_TRUE(stack->isNavigationBarHidden());
}

TEST_F(GamePlayerTest, AFullScreenGameLeavesTheHomeIndicatorsEdgesFreeOnlyWhereThereAreSome)
{
    logIn();
    answerCode("code-1");
    EXPECT_EQ(play("1", DeviceProfile::homeIndicator())->wkWebview()->frame(), (Rect { 0, 34, 375, 812 - 48 }));
    EXPECT_EQ(play("1", DeviceProfile::classic())->wkWebview()->frame(), (Rect { 0, 0, 375, 667 }));
}
