#include "app/AppDelegate.h"
#include "app/JOVGuideVC.h"
#include "app/JOVTabBarViewController.h"
#include "app/JOVViewController.h"
#include "foundation/store/CoreArchive.h"
#include "game/JOVGameDetailVC.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Reachability.h"
#include "platform/graphics/Image.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"
#include "web/JOVWkWebViewVC.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::graphics::Image;
using platform::testing::FakeReply;
using platform::testing::UiDriver;
using ::testing::ElementsAre;

namespace {

class SplashTest : public AppTest {
protected:
    SplashTest()
    {
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" }, { "CFBundleVersion", "7" } });
        env.server().route("game/getModel", FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::object() } }));
        env.server().route("user/about_us", FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::object() } }));
        env.server().route("user/protocol", FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::object() } }));
        env.server().route("game/guide", FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::array() } }));
        env.server().route("/images/ad.png", FakeReply::bytes(*Image::filled(75, 162, Color::fromRGB(0xff7b34))->pngData(), "image/png"));
        advert({ { "data", "http://box.example/images/ad.png" }, { "type", "0" }, { "url", "http://box.example/h5/event" },
            { "title", "周年庆" } });
    }

    // This build's guide was already shown: the splash goes straight to the advert.
    void oldBuild() { CoreArchive::setStr("7", JOVGuideVC::versionKey); }
    void advert(nlohmann::json data) { env.server().route("game/open_adv", FakeReply::json({ { "code", 200 }, { "data", std::move(data) } })); }

    void launch()
    {
        delegate = std::make_shared<AppDelegate>();
        platform::core::Application::current().setDelegate(delegate);
        delegate->didFinishLaunching({});
        ui.pump();
        splash = std::dynamic_pointer_cast<JOVViewController>(
            std::dynamic_pointer_cast<NavigationController>(delegate->window()->rootViewController())->topViewController()->shared_from_this());
        ASSERT_TRUE(splash);
    }

    ViewController* root() const { return delegate->window()->rootViewController().get(); }
    bool onTabBar() const { return dynamic_cast<JOVTabBarViewController*>(root()) != nullptr; }
    std::size_t tabBarsMade() { return env.server().requestsTo("user/protocol").size(); }
    std::size_t advertRequests() { return env.server().requestsTo("game/open_adv").size(); }

    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<JOVViewController> splash;
    UiDriver ui { env };
};

} // namespace

TEST_F(SplashTest, TheLaunchImageFitsTheScreenOrComesFromTheMachineTable)
{
    oldBuild();
    platform::core::Reachability::current().setForcedAnswer(false);
    launch();
    // The bundle's own image is drawn for the 375 x 812 screen at 3x.
    ASSERT_TRUE(splash->baseImgView->image());
    EXPECT_EQ(splash->baseImgView->image()->pixelWidth(), 1125);

    auto profile = platform::core::DeviceProfile::classic();
    for (const auto& [machine, image] : std::vector<std::pair<std::string, std::string>> {
             { "iPhone12,3", "LaunchImage_1125_2436.png" }, { "iPhone9,3", "LaunchImage_1242_2688.png" }, { "iPhone10,1", "LaunchImage_750_1334.png" } }) {
        profile.machineIdentifier = machine;
        env.environment().device->setProfile(profile);
        EXPECT_EQ(JOVViewController::iphonePlatform(machine), image);
        ASSERT_TRUE(splash->getLaunchImage()) << machine;
        EXPECT_EQ(splash->getLaunchImage()->name(), image);
    }
    env.setBundleSettings({ { "UILaunchImages", nlohmann::json::array() } });
    EXPECT_EQ(splash->getLaunchImage(), nullptr);
}

TEST_F(SplashTest, TheNetworkCheckRepeatsUntilReachableThenDecidesOnce)
{
    oldBuild();
    auto& reachability = platform::core::Reachability::current();
    reachability.setForcedAnswer(false);
    launch();
    ui.advance(2.0);
    EXPECT_EQ(advertRequests(), 0u);
    EXPECT_NE(ui.find<ImageView>(), nullptr);
    reachability.setForcedAnswer(true);
    ui.advance(0.5);
    EXPECT_EQ(advertRequests(), 1u);
    ui.advance(5.0);
    EXPECT_EQ(advertRequests(), 1u);
}

TEST_F(SplashTest, ANewBuildShowsTheGuideAndItsButtonAsksForTheAdvert)
{
    env.server().route("game/guide", FakeReply::json({ { "code", 200 }, { "data", { "http://box.example/images/g1.png", "http://box.example/images/g2.png" } } }));
    launch();
    ui.advance(0.5);
    auto* guide = dynamic_cast<JOVGuideVC*>(root());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->pageViews().size(), 2u);
    EXPECT_EQ(advertRequests(), 0u);
    // The server's pages fail to load here: grey pages, and the button still works.
    ui.pump();
    EXPECT_EQ(guide->pageViews()[0]->backgroundColor(), Color::fromRGB(0xE2E2E2));
    ASSERT_TRUE(ui.scrollTo(*guide->scrollView, { 375, 0 }));
    ASSERT_TRUE(ui.tapText("立即体验"));
    EXPECT_EQ(advertRequests(), 1u);
    // The next launch of the same build goes straight to the advert.
    EXPECT_FALSE(JOVGuideVC::canShowNewFeature());
}

TEST_F(SplashTest, WithoutServerPagesTheGuideShowsTheAppsOwnThree)
{
    for (const auto& reply : { FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::array() } }), FakeReply::transportFailure() }) {
        CoreArchive::setStr("old", JOVGuideVC::versionKey);
        env.server().route("game/guide", reply);
        launch();
        ui.advance(0.5);
        auto* guide = dynamic_cast<JOVGuideVC*>(root());
        ASSERT_NE(guide, nullptr);
        ASSERT_EQ(guide->pageViews().size(), 3u);
        EXPECT_EQ(guide->pageViews()[0]->image()->name(), "guild_img_1one");
        ASSERT_TRUE(ui.screenshotNamed("guide-page"));
    }
}

TEST_F(SplashTest, TheAdvertCountsDownThreeSecondsThenTheTabBar)
{
    oldBuild();
    launch();
    ui.advance(0.5);
    ASSERT_NE(ui.findText("跳过3s"), nullptr);
    ASSERT_TRUE(ui.screenshotNamed("launch-advert"));
    std::vector<std::string> seen;
    for (int second = 0; second < 3; ++second) {
        ui.advance(1.0);
        if (auto* skip = ui.findTextContaining("跳过"))
            seen.push_back(skip->visibleText());
    }
    EXPECT_THAT(seen, ElementsAre("跳过2s", "跳过1s"));
    EXPECT_TRUE(onTabBar());
    EXPECT_EQ(tabBarsMade(), 1u);
    ui.advance(5.0);
    EXPECT_EQ(tabBarsMade(), 1u);
    EXPECT_EQ(ui.findTextContaining("跳过"), nullptr);
}

TEST_F(SplashTest, SkippingStopsTheCountdown)
{
    oldBuild();
    launch();
    ui.advance(1.5);
    ASSERT_TRUE(ui.tapText("跳过2s"));
    EXPECT_TRUE(onTabBar());
    EXPECT_FALSE(splash->isCountingDown());
    ui.advance(5);
    EXPECT_EQ(tabBarsMade(), 1u);
}

TEST_F(SplashTest, NoAdvertAFailedReplyOrAFailedImageGoStraightToTheTabBar)
{
    const std::vector<FakeReply> replies {
        FakeReply::json({ { "code", 200 }, { "data", { { "data", "" } } } }),
        FakeReply::json({ { "code", 500 }, { "msg", "无广告" } }),
        FakeReply::transportFailure(),
        FakeReply::json({ { "code", 200 }, { "data", { { "data", "http://box.example/images/missing.png" } } } }),
    };
    for (const auto& reply : replies) {
        oldBuild();
        env.server().route("game/open_adv", reply);
        const auto before = tabBarsMade();
        launch();
        ui.advance(0.5);
        EXPECT_TRUE(onTabBar());
        EXPECT_EQ(tabBarsMade(), before + 1);
    }
}

TEST_F(SplashTest, AWebAdvertOpensItsPageAndLeavingItLeadsToTheTabBar)
{
    oldBuild();
    launch();
    ui.advance(0.5);
    ASSERT_TRUE(ui.tap(*splash->baseImgBtn));
    auto* page = dynamic_cast<JOVWkWebViewVC*>(ui.topScreen());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(splash->isCountingDown());
    EXPECT_FALSE(onTabBar());
    ui.advance(5);
    EXPECT_FALSE(onTabBar());
    page->clickBackBtn();
    ui.pump();
    EXPECT_TRUE(onTabBar());
    EXPECT_EQ(tabBarsMade(), 1u);
}

TEST_F(SplashTest, AGameAdvertOpensTheDetailPageWithoutSwipeBack)
{
    oldBuild();
    advert({ { "data", "http://box.example/images/ad.png" }, { "type", "1" }, { "game_id", "88" } });
    launch();
    ui.advance(0.5);
    ASSERT_TRUE(ui.tap(*splash->baseImgBtn));
    auto* detail = dynamic_cast<JOVGameDetailVC*>(ui.topScreen());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->game_id(), "88");
    EXPECT_TRUE(detail->isStartIcon());
    EXPECT_FALSE(detail->navigationController()->isInteractivePopEnabled());
    ASSERT_TRUE(ui.tap(*detail->bBackBtn));
    EXPECT_TRUE(onTabBar());
    EXPECT_EQ(tabBarsMade(), 1u);
}

TEST_F(SplashTest, AnAdvertOfAnotherKindIgnoresTapsWhileTheCountdownGoesOn)
{
    oldBuild();
    advert({ { "data", "http://box.example/images/ad.png" }, { "type", "0" }, { "url", "" } });
    launch();
    ui.advance(0.5);
    ASSERT_TRUE(ui.tap(*splash->baseImgBtn));
    EXPECT_TRUE(splash->isCountingDown());
    ui.advance(3);
    EXPECT_TRUE(onTabBar());
}

TEST_F(SplashTest, ATapBeforeTheImageLoadedAndALateImageInstallTheTabBarOnce)
{
    oldBuild();
    env.server().setHoldsReplies(true);
    launch();
    ui.advance(0.5);
    // The launch requests and the advert request are held; answer them in order.
    while (env.server().heldReplyCount() > 0) {
        env.server().deliverHeldReply(0);
        ui.pump();
    }
    // The image request is now held: tap the white advert before its picture came.
    ASSERT_NE(splash->baseImgBtn, nullptr);
    ASSERT_TRUE(ui.tap(*splash->baseImgBtn));
    auto* page = dynamic_cast<JOVWkWebViewVC*>(ui.topScreen());
    ASSERT_NE(page, nullptr);
    while (env.server().heldReplyCount() > 0) {
        env.server().deliverHeldReply(0);
        ui.pump();
    }
    EXPECT_FALSE(splash->isCountingDown());
    page->clickBackBtn();
    ui.pump();
    ui.advance(5);
    EXPECT_TRUE(onTabBar());
    EXPECT_EQ(tabBarsMade(), 1u);
}
