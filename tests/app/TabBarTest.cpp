#include "app/JOVTabBarViewController.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "mine/JOVTabMineVC.h"
#include "platform/core/NotificationCenter.h"
#include "platform/testing/UiDriver.h"
#include "tests/support/AppTest.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/Label.h"
#include "video/JOVTabVideoVC.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::core::NotificationCenter;
using platform::testing::EnvironmentTest;
using platform::testing::FakeReply;
using platform::testing::UiDriver;
using ::testing::ElementsAre;

namespace {

class TabBarTest : public AppTest {
protected:
    TabBarTest()
    {
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" } });
        env.server().route("user/protocol", FakeReply::json({ { "code", 200 }, { "data", { { "post_title", "用户协议" } } } }));
    }

    std::shared_ptr<JOVTabBarViewController> boot()
    {
        auto tabs = std::make_shared<JOVTabBarViewController>();
        ui.boot(tabs);
        return tabs;
    }

    std::vector<std::string> tabTitles(JOVTabBarViewController& tabs)
    {
        std::vector<std::string> titles;
        for (std::size_t i = 0; i < tabs.tabBar().itemCount(); ++i)
            titles.push_back(tabs.tabBar().button(i).item()->title());
        return titles;
    }

    std::vector<std::string> rootClasses(JOVTabBarViewController& tabs)
    {
        std::vector<std::string> classes;
        for (const auto& tab : tabs.viewControllers()) {
            auto* navigation = dynamic_cast<NavigationController*>(tab.get());
            classes.push_back(navigation ? navigation->viewControllers().front()->className() : tab->className());
        }
        return classes;
    }

    UiDriver ui { env };
};

} // namespace

TEST_F(TabBarTest, AllThreeSwitchesOnGiveFiveTabsInOrder)
{
    JOVLoginInfoTools::savekGameGetModel({ { "trade_show", "1" }, { "video_show", 1 }, { "zhuanjin", "1" } });
    auto tabs = boot();
    EXPECT_THAT(rootClasses(*tabs), ElementsAre("JOVTabGameVC", "JOVTabTransViewController", "JOVTabVideoVC",
                                         "JOVTabShopViewController", "JOVTabMineVC"));
    EXPECT_THAT(tabTitles(*tabs), ElementsAre("游戏", "交易", "", "赚金", "我的"));
    // The video tab: no title and one image for both states.
    const auto& video = *tabs->tabBar().button(2).item();
    EXPECT_EQ(video.image()->name(), video.selectedImage()->name());
    EXPECT_EQ(tabs->tabBar().button(0).item()->image()->name(), "my_tab_btn_game_n");
    for (const auto& tab : tabs->viewControllers())
        EXPECT_TRUE(dynamic_cast<NavigationController&>(*tab).isNavigationBarHidden());
}

TEST_F(TabBarTest, NoSwitchesOrNoRecordGiveGameAndMine)
{
    for (const bool stored : { true, false }) {
        if (stored)
            JOVLoginInfoTools::savekGameGetModel({ { "trade_show", "0" }, { "video_show", "" } });
        auto tabs = boot();
        EXPECT_THAT(rootClasses(*tabs), ElementsAre("JOVTabGameVC", "JOVTabMineVC"));
        EXPECT_EQ(tabs->mineVC.get(), dynamic_cast<NavigationController&>(*tabs->viewControllers().back()).viewControllers().front().get());
    }
}

TEST_F(TabBarTest, TheMineBadgeFollowsTheUnreadCount)
{
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "t" }, { "user_id", "1" } });
    env.pump();
    auto tabs = boot();
    auto& badge = tabs->mineVC->tabBarItem();
    struct Case {
        nlohmann::json tipCount;
        std::optional<std::string> shown;
    };
    const Case cases[] = { { 3, "3" }, { "12", "12" }, { 0, std::nullopt }, { "", std::nullopt }, { nullptr, std::nullopt },
        { "abc", std::nullopt } };
    for (const auto& [tipCount, shown] : cases) {
        JOVLoginInfoTools::saveUserInfo({ { "tip_count", tipCount } });
        EXPECT_EQ(badge.badgeValue(), shown) << tipCount.dump();
    }
    JOVLoginInfoTools::saveUserInfo(nlohmann::json::object());
    EXPECT_EQ(badge.badgeValue(), std::nullopt);

    // A log-out leaves the badge until the next save of the user record, which has no token then.
    JOVLoginInfoTools::saveUserInfo({ { "tip_count", 5 } });
    JOVLoginInfoTools::removeLoginInfo();
    EXPECT_EQ(badge.badgeValue(), "5");
    JOVLoginInfoTools::saveUserInfo({ { "tip_count", 5 } });
    EXPECT_EQ(badge.badgeValue(), std::nullopt);
}

TEST_F(TabBarTest, TheBarTurnsDarkWhileTheVideoTabShows)
{
    JOVLoginInfoTools::savekGameGetModel({ { "video_show", "1" } });
    auto tabs = boot();
    EXPECT_EQ(tabs->tabBar().backgroundColor(), Color::white());
    ASSERT_TRUE(ui.tap(tabs->tabBar().button(1)));
    EXPECT_EQ(tabs->tabBar().backgroundColor(), Color::black());
    EXPECT_EQ(tabs->tabBar().shadowColor(), Color::black());
    ASSERT_TRUE(ui.tapText("游戏"));
    EXPECT_EQ(tabs->tabBar().backgroundColor(), Color::white());
    EXPECT_EQ(tabs->tabBar().shadowColor(), Color::fromRGB(0xEDEDED));
    EXPECT_EQ(tabs->tabBar().selectedTitleColor(), Color::fromRGB(0x2089FE));
    EXPECT_EQ(tabs->tabBar().titleColor(), Color::fromRGB(0x7E8494));
}

TEST_F(TabBarTest, AgreementLinksAreStoredOnSuccessAndTheMessageToastedOnFailure)
{
    boot();
    EXPECT_EQ(JOVLoginInfoTools::getJOVUserProtocolModel()->post_title, Text("用户协议"));

    env.server().route("user/protocol", FakeReply::json({ { "code", 500 }, { "msg", "服务器维护中" } }));
    boot();
    EXPECT_NE(ui.findText("服务器维护中"), nullptr);
    EXPECT_EQ(JOVLoginInfoTools::getJOVUserProtocolModel()->post_title, Text("用户协议"));

    env.server().route("user/protocol", FakeReply::transportFailure());
    boot();
    EXPECT_NE(ui.findText("盒子开小差啦"), nullptr);
}

TEST_F(TabBarTest, ItemsSitAsTheModernHomeIndicatorLayoutAsks)
{
    auto tabs = boot();
    const auto& item = *tabs->tabBar().button(0).item();
    EXPECT_EQ(item.titlePositionAdjustment(), (Point { 0, -5 }));
    EXPECT_EQ(item.imageInsets(), (EdgeInsets { 4, 0, -5, 0 }));
    ASSERT_TRUE(ui.screenshotNamed("tab-bar"));
}
