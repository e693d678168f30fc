#include "app/JOVTabBarViewController.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "mine/JOVTabMineVC.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/testing/UiDriver.h"
#include "tests/support/AppTest.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/web/WebEngineFactory.h"
#include "platform/ui/Label.h"
#include "video/JOVTabVideoVC.h"
#include "web/BaseWebViewController.h"
#include "tests/support/QuietTabs.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::core::DeviceProfile;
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
        answerTabPagesEmpty(env.server());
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

// Web engines that count how often they were asked to start ahead of the first page.
class PreparedEngines : public platform::web::WebEngineFactory {
public:
    int prepared { 0 };
    std::unique_ptr<platform::web::WebEngine> makeEngine(platform::web::WebEngineClient&, const platform::web::WebViewConfiguration&,
        double) override
    {
        return nullptr;
    }
    void prepare() override { ++prepared; }
};

} // namespace

TEST_F(TabBarTest, TheWebEngineStartsOnceTheTabBarShowsAndTheLoopHasNothingElseToDo)
{
    auto engines = std::make_shared<PreparedEngines>();
    env.environment().webEngines = engines;
    auto tabs = std::make_shared<JOVTabBarViewController>();
    EXPECT_EQ(engines->prepared, 0);
    ui.boot(tabs);
    ui.pump();
    EXPECT_EQ(engines->prepared, 1) << "the first page must not pay for the engine's start";
}

TEST_F(TabBarTest, AllThreeSwitchesOnGiveFiveTabsInOrder)
{
    JOVLoginInfoTools::savekGameGetModel({ { "trade_show", "1" }, { "video_show", 1 }, { "zhuanjin", "1" } });
    auto tabs = boot();
    EXPECT_THAT(rootClasses(*tabs), ElementsAre("JOVTabGameVC", "JOVTabTransViewController", "JOVTabVideoVC",
                                         "JOVTabShopViewController", "JOVTabMineVC"));
    EXPECT_THAT(tabTitles(*tabs), ElementsAre("游戏", "交易", "", "赚金", "我的"));
    // The video tab has one image for both states.
    const std::pair<std::string, std::string> images[] = { { "my_tab_btn_game_n", "my_tab_btn_game_s" },
        { "wap_bar_btn_seal_n", "wap_bar_btn_seal_s" }, { "my_tab_btn_video", "my_tab_btn_video" },
        { "wap_tab_btn_shop_n", "wap_tab_btn_shop_s" }, { "my_tab_btn_my_n", "my_tab_btn_my_s" } };
    for (std::size_t i = 0; i < std::size(images); ++i) {
        const auto& item = *tabs->tabBar().button(i).item();
        ASSERT_TRUE(item.image() && item.selectedImage()) << i;
        EXPECT_EQ(item.image()->name(), images[i].first);
        EXPECT_EQ(item.selectedImage()->name(), images[i].second);
    }
    for (const auto& tab : tabs->viewControllers())
        EXPECT_TRUE(dynamic_cast<NavigationController&>(*tab).isNavigationBarHidden());

    auto webUrlOf = [&](std::size_t index) {
        const auto& stack = dynamic_cast<NavigationController&>(*tabs->viewControllers().at(index));
        return dynamic_cast<BaseWebViewController&>(*stack.viewControllers().front()).webUrl();
    };
    EXPECT_EQ(webUrlOf(1), "/mobile/trade/index/is_app/1/app_token/");
    EXPECT_EQ(webUrlOf(3), "/mobile/point/index/is_app/1/app_token/");
    ASSERT_TRUE(ui.screenshotNamed("tab-bar"));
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

    // The count is the login's: a log-out takes it away at once, and a user record with nobody
    // logged in brings none back.
    JOVLoginInfoTools::saveUserInfo({ { "tip_count", 5 } });
    JOVLoginInfoTools::removeLoginInfo();
    EXPECT_EQ(badge.badgeValue(), std::nullopt);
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
    ASSERT_TRUE(ui.screenshotNamed("tab-bar-dark"));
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

    struct Case {
        FakeReply reply;
        std::string toast;
    };
    const Case failures[] = {
        { FakeReply::json({ { "code", 500 }, { "msg", "服务器维护中" } }), "服务器维护中" },
        { FakeReply::transportFailure(), "盒子开小差啦" },
        // No message: the toast's own text.
        { FakeReply::json({ { "code", 500 }, { "msg", nullptr } }), JOVBaseTipsView::defaultTitle },
    };
    for (const auto& [reply, toast] : failures) {
        env.server().route("user/protocol", reply);
        boot();
        EXPECT_NE(ui.findText(toast), nullptr) << toast;
        EXPECT_EQ(JOVLoginInfoTools::getJOVUserProtocolModel()->post_title, Text("用户协议"));
        env.advance(5);
    }
}

TEST_F(TabBarTest, ItemsSitAsTheSystemAndDeviceAsk)
{
    struct Case {
        DeviceProfile profile;
        std::string systemVersion;
        Point titleOffset;
        EdgeInsets imageInsets;
    };
    const Case cases[] = {
        { DeviceProfile::homeIndicator(), "16.0", { 0, -5 }, { 4, 0, -5, 0 } },
        { DeviceProfile::classic(), "16.0", { 0, -10 }, { 2, 0, -2, 0 } },
        { DeviceProfile::homeIndicator(), "12.4", { 0, -5 }, { 2, 0, -2, 0 } },
    };
    for (auto [profile, systemVersion, titleOffset, imageInsets] : cases) {
        profile.systemVersion = systemVersion;
        env.environment().device->setProfile(profile);
        auto tabs = boot();
        for (std::size_t i = 0; i < tabs->tabBar().itemCount(); ++i) {
            const auto& item = *tabs->tabBar().button(i).item();
            EXPECT_EQ(item.titlePositionAdjustment(), titleOffset) << systemVersion;
            EXPECT_EQ(item.imageInsets(), imageInsets) << systemVersion;
        }
    }
}
