#include "account/JOVLoginVC.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "gift/JOVMyGiftVC.h"
#include "mine/JOVTabMineVC.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/AppTest.h"

using namespace platform::ui;
using platform::testing::FakeReply;
using platform::testing::UiDriver;

namespace {

class MineTabTest : public AppTest {
protected:
    MineTabTest()
    {
        env.server().route("user/thirdparty", FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::object() } }));
        env.server().route("user/gift", FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::object() } }));
        ui.boot(stack);
    }

    std::shared_ptr<JOVTabMineVC> mine = std::make_shared<JOVTabMineVC>();
    std::shared_ptr<NavigationController> stack = std::make_shared<NavigationController>(mine);
    UiDriver ui { env };
};

} // namespace

TEST_F(MineTabTest, MyGiftsAsksForALoginFirstAndOpensTheGiftsWithOne)
{
    auto* entry = dynamic_cast<Button*>(ui.findIdentifier("我的礼包"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->tag(), JOVTabMineVC::myGiftTag);
    EXPECT_NE(ui.findText("我的礼包"), nullptr);
    ui.screenshotNamed("mine-tab-my-gifts-entry");

    ASSERT_TRUE(ui.tap(*entry));
    ui.advance(1);
    EXPECT_NE(dynamic_cast<JOVLoginVC*>(stack->topViewController()), nullptr);
    EXPECT_TRUE(env.server().requestsTo("user/gift").empty());

    stack->popToRootViewController(false);
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-1" }, { "user_id", "10001" } });
    ui.pump();
    ASSERT_TRUE(ui.tap(*entry));
    ui.advance(1);
    EXPECT_NE(dynamic_cast<JOVMyGiftVC*>(stack->topViewController()), nullptr);
    EXPECT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(env.server().requestsTo("user/gift").size(), 2u);
}
