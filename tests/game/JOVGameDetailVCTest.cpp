#include "foundation/ui/JOVBaseViewController.h"
#include "game/JOVGameDetailVC.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/AppTest.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using platform::testing::UiDriver;

namespace {

class GameDetailTest : public AppTest {
protected:
    GameDetailTest() { ui.boot(navigation); }

    std::shared_ptr<JOVGameDetailVC> pushDetail(bool fromAdvert, std::function<void()> block = {})
    {
        auto detail = std::make_shared<JOVGameDetailVC>();
        detail->setGame_id("1001");
        detail->setIsStartIcon(fromAdvert);
        if (block)
            detail->setBlock(std::move(block));
        navigation->pushViewController(detail, false);
        ui.pump();
        return detail;
    }

    std::shared_ptr<JOVBaseViewController> opener = std::make_shared<JOVBaseViewController>();
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>(opener);
    UiDriver ui { env };
};

} // namespace

TEST_F(GameDetailTest, TheIdIsKeptAsGivenAndNothingIsAskedBeforeThePageShows)
{
    JOVGameDetailVC detail;
    EXPECT_FALSE(detail.isStartIcon());
    detail.setGame_id(" 07 ");
    EXPECT_EQ(detail.game_id(), " 07 ");
    EXPECT_FALSE(detail.isViewLoaded());
    EXPECT_TRUE(env.server().requests().empty());
}

TEST_F(GameDetailTest, AnOrdinaryPageSwipesBackAndItsBackButtonOnlyPops)
{
    int runs = 0;
    auto detail = pushDetail(false, [&runs] { ++runs; });
    EXPECT_TRUE(navigation->isInteractivePopEnabled());
    ASSERT_TRUE(ui.tap(*detail->bBackBtn));
    EXPECT_EQ(ui.topScreen(), opener.get());
    EXPECT_EQ(runs, 0);

    pushDetail(false);
    ASSERT_TRUE(ui.swipeBack());
    EXPECT_EQ(ui.topScreen(), opener.get());
}

TEST_F(GameDetailTest, APageFromTheLaunchAdvertLeavesOnlyByItsBackButtonAfterItsBlock)
{
    std::vector<std::string> seen;
    std::shared_ptr<JOVGameDetailVC> detail;
    detail = pushDetail(true, [&] { seen.push_back(ui.topScreen() == detail.get() ? "block while shown" : "block after pop"); });
    EXPECT_FALSE(navigation->isInteractivePopEnabled());
    EXPECT_FALSE(ui.swipeBack());
    EXPECT_EQ(ui.topScreen(), detail.get());

    // A page over it may be swiped away; back on the detail page the swipe is off again.
    auto over = std::make_shared<JOVBaseViewController>();
    navigation->pushViewController(over, false);
    EXPECT_TRUE(navigation->isInteractivePopEnabled());
    ASSERT_TRUE(ui.swipeBack());
    EXPECT_EQ(ui.topScreen(), detail.get());
    EXPECT_FALSE(navigation->isInteractivePopEnabled());

    ASSERT_TRUE(ui.tap(*detail->bBackBtn));
    EXPECT_EQ(seen, std::vector<std::string> { "block while shown" });
    EXPECT_EQ(ui.topScreen(), opener.get());
    EXPECT_TRUE(navigation->lastTransitionAnimated());
    EXPECT_TRUE(navigation->isInteractivePopEnabled());
}

TEST_F(GameDetailTest, APageFromTheLaunchAdvertWithoutABlockStillGoesBack)
{
    auto detail = pushDetail(true);
    ASSERT_TRUE(ui.tap(*detail->bBackBtn));
    EXPECT_EQ(ui.topScreen(), opener.get());
    EXPECT_TRUE(navigation->isInteractivePopEnabled());
}
