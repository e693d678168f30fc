/*
 * Launches the app against a fake server and follows its first screens: launch image, network
 * check, then either the guide or the advert, and last the tab bar. A test first sets the stored
 * build number, the server's replies, the device and reachability, since the launch reads them. It
 * then calls launch(), which refills the shared delegate, splash and driver, and moves the fake
 * clock with advance(). Results are read from the window's root screen, from the splash's own
 * views and from the requests the server recorded, where a request for the agreement links stands
 * for one tab bar made.
 */
#include "app/AppDelegate.h"
#include "app/JOVGuideVC.h"
#include "app/JOVTabBarViewController.h"
#include "app/JOVViewController.h"
#include "account/JOVLoginBaseVC.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/CoreArchive.h"
#include "game/JOVGameDetailVC.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Reachability.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/WebImageLoader.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"
#include "tests/support/LaunchedApp.h"
#include "platform/web/WebView.h"
#include "web/JOVPlayGameWkWebViewVC.h"
#include "web/JOVWkWebViewVC.h"
#include "tests/support/QuietTabs.h"

#include <gmock/gmock.h>

#include <optional>

using namespace platform::ui;
using platform::graphics::Image;
using platform::graphics::WebImageLoader;
using platform::testing::FakeReply;
using platform::testing::UiDriver;
using ::testing::DoubleNear;
using ::testing::ElementsAre;

namespace {

// With the default scale of 1 the sizes are pixel counts: a guide picture made 1125 wide is read
// back with a pixelWidth() of 1125.
std::string png(int width, int height, std::uint32_t rgb, double scale = 1)
{
    return *Image::filled(width, height, Color::fromRGB(rgb), scale)->pngData();
}

class SplashTest : public AppTest {
protected:
    // These are the default replies. A test that routes the same path again replaces the one given
    // here, so it must do so before the request it wants to affect goes out.
    SplashTest()
    {
        // Build "7" is the number oldBuild() stores. The guide is due when the stored number
        // differs from it.
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" }, { "CFBundleVersion", "7" } });
        answerTabPagesEmpty(env.server());
        env.server().route("game/getModel", FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::object() } }));
        env.server().route("user/about_us", FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::object() } }));
        env.server().route("user/protocol", FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::object() } }));
        env.server().route("game/guide", FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::array() } }));
        env.server().route("game/getdetail", FakeReply::json({ { "code", 200 }, { "data", { { "game_id", "88" } } } }));
        // An advert picture of another shape than the screen.
        env.server().route("/images/ad.png", FakeReply::bytes(png(1080, 1920, 0xff7b34), "image/png"));
        advert({ { "data", "http://box.example/images/ad.png" }, { "type", "0" }, { "url", "http://box.example/h5/event" },
            { "title", "周年庆" } });
    }

    // This build's guide was already shown: the splash goes straight to the advert.
    void oldBuild() { CoreArchive::setStr("7", JOVGuideVC::versionKey); }
    // Replaces the advert as a whole, so a key left out of data is missing from the reply, not
    // kept from the default. The reply nests two "data" keys: the outer one is the payload, the
    // inner one the picture's address.
    void advert(nlohmann::json data) { env.server().route("game/open_adv", FakeReply::json({ { "code", 200 }, { "data", std::move(data) } })); }

    // Can be called several times in one test. Each call replaces delegate, ui and splash, while
    // the server's routes, its recorded requests and the stored build number carry over to the
    // next launch.
    void launch()
    {
        delegate = launchedApp();
        // A driver per launch: it drives the key window that this launch made.
        ui.emplace(env);
        ui->pump();
        // The splash is the top page of the navigation stack the app starts with. Holding it by
        // shared pointer keeps it alive once another root takes its place, so tests can still read
        // its views and its countdown afterwards.
        splash = std::dynamic_pointer_cast<JOVViewController>(
            std::dynamic_pointer_cast<NavigationController>(delegate->window()->rootViewController())->topViewController()->shared_from_this());
        ASSERT_TRUE(splash);
    }

    // The raw pointer is good only while the window keeps this root. After a step that swaps the
    // root, ask again instead of using an older result.
    ViewController* root() const { return delegate->window()->rootViewController().get(); }
    bool onTabBar() const { return dynamic_cast<JOVTabBarViewController*>(root()) != nullptr; }
    // Every new tab bar asks for the agreement links once.
    std::size_t tabBarsMade() { return env.server().requestsTo("user/protocol").size(); }
    // Counts from the start of the test, over several launches too, unless the server's recorded
    // requests are cleared.
    std::size_t advertRequests() { return env.server().requestsTo("game/open_adv").size(); }
    // Nothing of the splash is left above the root screen.
    bool noSplashOverlays() const
    {
        // The advert button does not exist until an advert is put up, so a null button counts as
        // gone. The launch image view is expected to exist in any case.
        return splash->baseImgView->superview() == nullptr && (!splash->baseImgBtn || splash->baseImgBtn->superview() == nullptr);
    }

    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<JOVViewController> splash;
    // Empty until launch() fills it, because the driver needs the window that the launch makes.
    std::optional<UiDriver> ui;
};

} // namespace

TEST_F(SplashTest, TheLaunchImageFitsTheScreenOrComesFromTheMachineTable)
{
    oldBuild();
    // With the network reported as unreachable the splash stays on its launch image, so neither
    // the guide nor the advert can replace it during the checks.
    platform::core::Reachability::current().setForcedAnswer(false);
    launch();
    // The bundle's own image is drawn for the 375 x 812 screen at 3x.
    ASSERT_TRUE(splash->baseImgView->image());
    // 375 points at 3x are 1125 pixels.
    EXPECT_EQ(splash->baseImgView->image()->pixelWidth(), 1125);
    ASSERT_TRUE(ui->screenshotNamed("splash"));

    // On a 375 x 667 screen at 2x the bundle's image does not fit: the machine decides.
    auto profile = platform::core::DeviceProfile::classic();
    // Only the machine name changes from row to row while the screen stays 375 x 667 at 2x. The
    // rows whose image has another size, such as 1242 x 2688, thus show that the name decides and
    // not the screen. For iPhone10,1 the two agree: 750 x 1334 is twice 375 x 667.
    for (const auto& [machine, image] : std::vector<std::pair<std::string, std::string>> {
             { "iPhone12,3", "LaunchImage_1125_2436.png" },
             { "iPhone9,3", "LaunchImage_1242_2688.png" },
             { "iPhone10,1", "LaunchImage_750_1334.png" },
             { "iPhone12,1", "LaunchImage_828_1792.png" },
             { "iPhone8,2", "LaunchImage_1242_2208.png" },
         }) {
        profile.machineIdentifier = machine;
        // getLaunchImage() looks at the current device each time it is called, so the profile has
        // to be set before the call; no new launch is needed.
        env.environment().device->setProfile(profile);
        EXPECT_EQ(JOVViewController::iphonePlatform(machine), image);
        ASSERT_TRUE(splash->getLaunchImage()) << machine;
        EXPECT_EQ(splash->getLaunchImage()->name(), image);
    }

    // Without a portrait entry there is no launch image.
    for (const auto& launchImages : { nlohmann::json::array(),
             nlohmann::json::array({ { { "UILaunchImageOrientation", "Landscape" }, { "UILaunchImageName", "LaunchImage" } } }),
             nlohmann::json("LaunchImage") }) {
        // The device is still the last machine of the table, which does have an image there. A
        // null result therefore shows that a portrait entry is needed before the table counts. The
        // three values are an empty list, a list with only a landscape entry, and a string where a
        // list is expected.
        env.setBundleSettings({ { "UILaunchImages", launchImages } });
        EXPECT_EQ(splash->getLaunchImage(), nullptr) << launchImages.dump();
    }
}

TEST_F(SplashTest, TheWindowsFirstFrameIsTheLaunchImageForTheDevicesOwnScreen)
{
    oldBuild();
    // Keeps the launch image up, so that the frame rendered next is not already that of a later
    // screen.
    platform::core::Reachability::current().setForcedAnswer(false);
    launch();
    // The first frame the window can show, straight after the launch: the launch image whole, with
    // only the status bar over its top.
    const auto frame = Renderer::render(*delegate->window());
    // The image view rendered alone is the reference. The same point gives the same colour in both
    // pictures only if the view starts at the window's corner and fills it unshifted.
    const auto launchImage = Renderer::render(*splash->baseImgView);
    // The points start at y 60, below the 44-point status bar, and reach close to the right and
    // bottom edges of the 375 x 812 screen, where an image of the wrong size would show first.
    for (const Point point : { Point { 10, 60 }, Point { 187, 300 }, Point { 187, 406 }, Point { 300, 700 }, Point { 370, 805 } })
        EXPECT_EQ(frame->pixelAt(point), launchImage->pixelAt(point)) << point.x << "," << point.y;
    // The default device's machine names the launch image of its own screen.
    EXPECT_EQ(JOVViewController::iphonePlatform(platform::core::DeviceProfile::homeIndicator().machineIdentifier),
        "LaunchImage_1125_2436.png");
}

TEST_F(SplashTest, TheNetworkCheckRepeatsUntilReachableThenDecidesOnce)
{
    oldBuild();
    auto& reachability = platform::core::Reachability::current();
    reachability.setForcedAnswer(false);
    launch();
    // Long enough for several checks to fail. None of them may ask for the advert or the guide.
    ui->advance(2.0);
    EXPECT_EQ(advertRequests(), 0u);
    EXPECT_EQ(env.server().requestsTo("game/guide").size(), 0u);
    EXPECT_EQ(ui->find<ImageView>(), splash->baseImgView.get());
    reachability.setForcedAnswer(true);
    // The check repeats at least twice a second, so half a second after the network returns the
    // advert has been asked for.
    ui->advance(0.5);
    EXPECT_EQ(advertRequests(), 1u);
    // If the check went on repeating after its first success, further advert requests would be
    // counted here.
    ui->advance(5.0);
    EXPECT_EQ(advertRequests(), 1u);
}

TEST_F(SplashTest, ANewBuildShowsTheServersGuideAndItsButtonAsksForTheAdvert)
{
    // Only the first page's picture gets a route. The second address has none, so its download
    // fails.
    env.server().route("/images/g1.png", FakeReply::bytes(png(1125, 2436, 0x34c77b), "image/png"));
    env.server().route("game/guide", FakeReply::json({ { "code", 200 }, { "data", { "http://box.example/images/g1.png", "http://box.example/images/g2.png" } } }));
    // oldBuild() is not called, so the guide is due for build "7".
    launch();
    ui->advance(0.5);
    auto* guide = dynamic_cast<JOVGuideVC*>(root());
    ASSERT_NE(guide, nullptr);
    // The guide replaced the splash: the launch image went with it, and its picture was let go.
    EXPECT_EQ(splash->baseImgView->superview(), nullptr);
    EXPECT_EQ(splash->baseImgView->image(), nullptr);
    ASSERT_EQ(guide->pageViews().size(), 2u);
    EXPECT_EQ(advertRequests(), 0u);
    ui->pump();
    // The first page's picture came; the second's failed, which leaves a grey page whose button works.
    ASSERT_TRUE(guide->pageViews()[0]->image());
    EXPECT_EQ(guide->pageViews()[0]->image()->pixelWidth(), 1125);
    EXPECT_EQ(guide->pageViews()[1]->image(), nullptr);
    EXPECT_EQ(guide->pageViews()[1]->backgroundColor(), Color::fromRGB(0xE2E2E2));
    ASSERT_NE(WebImageLoader::shared().memoryCachedImage("http://box.example/images/g1.png"), nullptr);
    // A guide page is as wide as the screen, so offset 375 is the second page and 750 the third.
    ASSERT_TRUE(ui->scrollTo(*guide->scrollView, { 375, 0 }));
    // The page left behind is let go as the pages rest, from the image loader's memory too.
    EXPECT_EQ(guide->pageViews()[0]->image(), nullptr);
    EXPECT_EQ(WebImageLoader::shared().memoryCachedImage("http://box.example/images/g1.png"), nullptr);
    // The button is pressed on the page whose picture failed, which shows that a missing picture
    // does not block the way on.
    ASSERT_TRUE(ui->tapText("立即体验"));
    EXPECT_EQ(advertRequests(), 1u);
    // The next launch of the same build goes straight to the advert.
    EXPECT_FALSE(JOVGuideVC::canShowNewFeature());
}

TEST_F(SplashTest, WithoutServerPagesTheGuideShowsTheAppsOwnThree)
{
    const std::vector<FakeReply> replies {
        FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::array() } }),
        FakeReply::json({ { "code", 200 }, { "data", { { "pages", 2 } } } }),
        FakeReply::transportFailure(),
    };
    // An empty list, an object where a list is expected and a broken connection must end alike.
    for (const auto& reply : replies) {
        // Any stored build other than "7" makes the guide due, so writing "6" before each launch
        // brings it back in every round.
        CoreArchive::setStr("6", JOVGuideVC::versionKey);
        env.server().route("game/guide", reply);
        launch();
        ui->advance(0.5);
        auto* guide = dynamic_cast<JOVGuideVC*>(root());
        ASSERT_NE(guide, nullptr);
        ASSERT_EQ(guide->pageViews().size(), 3u);
        // The first page and the next hold their pictures; the last gets its own as the second shows.
        const char* names[] = { "guild_img_1one", "guild_img_2two", "guild_img_3three" };
        for (std::size_t page = 0; page < 3; ++page) {
            // The third picture is not loaded at the start. Resting on the second page, at offset
            // 375, brings it in, so the scroll has to come before the check.
            if (page == 2) {
                ASSERT_TRUE(ui->scrollTo(*guide->scrollView, { 375, 0 }));
            }
            ASSERT_TRUE(guide->pageViews()[page]->image());
            EXPECT_EQ(guide->pageViews()[page]->image()->name(), names[page]);
        }
        // Goes back to the first page, which the screenshot after the loop expects to see.
        ASSERT_TRUE(ui->scrollTo(*guide->scrollView, { 0, 0 }));
    }
    ASSERT_TRUE(ui->screenshotNamed("guide-first-page"));
    auto* guide = dynamic_cast<JOVGuideVC*>(root());
    ASSERT_TRUE(ui->scrollTo(*guide->scrollView, { 750, 0 }));
    ASSERT_NE(ui->findText("立即体验"), nullptr);
    ASSERT_TRUE(ui->screenshotNamed("guide-last-page"));
}

TEST_F(SplashTest, TheAdvertCountsDownThreeSecondsThenTheTabBar)
{
    oldBuild();
    launch();
    ui->advance(0.5);
    // The count starts at 3 as soon as the advert's picture is there; the first second has not yet
    // passed.
    ASSERT_NE(ui->findText("跳过3s"), nullptr);
    ASSERT_TRUE(splash->advertImageView()->image());
    // The advert covers the screen whatever its picture's size.
    EXPECT_EQ(splash->advertImageView()->frameInWindow(), Rect(0, 0, 375, 812));
    ASSERT_TRUE(ui->screenshotNamed("launch-advert"));

    // The skip button: 188 x 74 design pixels, 30 from the right edge, 30 below the 44-point status bar.
    const auto& skip = *splash->countDownBtn;
    // A third of the design's pixels, without the fraction, gives 62, 24 and 10 points. These are
    // scaled by 375 / 360: 64.58 wide, 25 high, and 10.42 from the right edge and from the status
    // bar. The top is thus at 44 + 10.42 = 54.42, and the corner radius of 12.5 is half the
    // height.
    EXPECT_THAT(skip.frame().width(), DoubleNear(62 * 375.0 / 360, 1e-9));
    EXPECT_THAT(skip.frame().height(), DoubleNear(24 * 375.0 / 360, 1e-9));
    EXPECT_THAT(skip.frameInWindow().maxX(), DoubleNear(375 - 10 * 375.0 / 360, 1e-9));
    EXPECT_THAT(skip.frameInWindow().y(), DoubleNear(44 + 10 * 375.0 / 360, 1e-9));
    EXPECT_THAT(skip.layer().cornerRadius, DoubleNear(12.5, 1e-9));
    EXPECT_EQ(skip.backgroundColor(), Color::fromRGB(0x242424, 0.5));
    EXPECT_EQ(skip.currentTitleColor(), Color::fromRGB(0xffffff));
    EXPECT_EQ(skip.titleFont().size, 14);

    // Three ticks give only two texts: the count goes 3, 2, 1, 0, and at 0 the button leaves
    // together with the advert, so no "跳过0s" is ever seen.
    std::vector<std::string> seen;
    for (int second = 0; second < 3; ++second) {
        ui->advance(1.0);
        if (auto* shown = ui->findTextContaining("跳过"))
            seen.push_back(shown->visibleText());
    }
    EXPECT_THAT(seen, ElementsAre("跳过2s", "跳过1s"));
    EXPECT_EQ(splash->secondsCountDown, 0);
    EXPECT_TRUE(onTabBar());
    EXPECT_TRUE(noSplashOverlays());
    // The advert's picture is let go, from the image loader's memory too.
    EXPECT_EQ(splash->advertImageView()->image(), nullptr);
    EXPECT_EQ(WebImageLoader::shared().memoryCachedImage("http://box.example/images/ad.png"), nullptr);
    EXPECT_EQ(tabBarsMade(), 1u);
    // A timer still running after zero would install another tab bar during these five seconds.
    ui->advance(5.0);
    EXPECT_EQ(tabBarsMade(), 1u);
    EXPECT_EQ(ui->findTextContaining("跳过"), nullptr);
}

TEST_F(SplashTest, TheSkipButtonCountsA44PointStatusBarWheneverTheWindowHasATopInset)
{
    auto noInset = platform::core::DeviceProfile::classic();
    // Clearing the safe area takes away the window's top inset. The size stays the same, so only
    // the counted status bar differs between the two cases.
    noInset.safeArea = {};
    const std::vector<std::pair<platform::core::DeviceProfile, double>> cases {
        { platform::core::DeviceProfile::classic(), 44 },
        { noInset, 20 },
    };
    for (const auto& [profile, statusBar] : cases) {
        oldBuild();
        env.environment().device->setProfile(profile);
        launch();
        ui->advance(0.5);
        ASSERT_TRUE(splash->countDownBtn);
        // Both screens are 375 wide, so the margin is 10.42 in each case. The button's top is at
        // 54.42 with an inset and at 30.42 without.
        EXPECT_THAT(splash->countDownBtn->frameInWindow().y(), DoubleNear(statusBar + 10 * 375.0 / 360, 1e-9));
        // Lets the countdown run out, so that this round's splash is done before the next launch.
        ui->advance(3);
    }
}

TEST_F(SplashTest, SkippingStopsTheCountdown)
{
    oldBuild();
    launch();
    // Half a second brings the advert up and one more second takes the count from 3 to 2.
    ui->advance(1.5);
    ASSERT_TRUE(ui->tapText("跳过2s"));
    EXPECT_TRUE(onTabBar());
    EXPECT_TRUE(noSplashOverlays());
    EXPECT_FALSE(splash->isCountingDown());
    ui->advance(5);
    // The count stays where the tap stopped it, even though five more seconds have passed.
    EXPECT_EQ(splash->secondsCountDown, 2);
    EXPECT_EQ(tabBarsMade(), 1u);
}

TEST_F(SplashTest, NoAdvertAFailedReplyOrAFailedImageGoStraightToTheTabBar)
{
    // In order: an empty picture address, no payload, an error code that comes with a usable
    // picture address, a broken connection, and a picture that cannot be loaded. The third case
    // shows that the reply's code outranks its data.
    const std::vector<FakeReply> replies {
        FakeReply::json({ { "code", 200 }, { "data", { { "data", "" } } } }),
        FakeReply::json({ { "code", 200 }, { "data", nullptr } }),
        FakeReply::json({ { "code", 500 }, { "msg", "无广告" }, { "data", { { "data", "http://box.example/images/ad.png" } } } }),
        FakeReply::transportFailure(),
        FakeReply::json({ { "code", 200 }, { "data", { { "data", "http://box.example/images/missing.png" } } } }),
    };
    for (const auto& reply : replies) {
        oldBuild();
        env.server().route("game/open_adv", reply);
        // Earlier rounds have made tab bars of their own, so each round compares with the count
        // taken before its launch.
        const auto before = tabBarsMade();
        launch();
        ui->advance(0.5);
        EXPECT_TRUE(onTabBar());
        EXPECT_TRUE(noSplashOverlays());
        EXPECT_TRUE(ui->overlays().empty()) << ui->outline();
        EXPECT_EQ(tabBarsMade(), before + 1);
    }
}

TEST_F(SplashTest, AWebAdvertOpensItsPageAndItsBackButtonLeadsToTheTabBar)
{
    oldBuild();
    launch();
    ui->advance(0.5);
    // An advert of type "0" opens its "url", and the advert's title becomes the page's title.
    ASSERT_TRUE(ui->tap(*splash->baseImgBtn));
    auto* page = dynamic_cast<JOVWkWebViewVC*>(ui->topScreen());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->urlStr(), "http://box.example/h5/event");
    EXPECT_EQ(page->bTitleLab->visibleText(), "周年庆");
    EXPECT_FALSE(page->navigationController()->lastTransitionAnimated());
    EXPECT_FALSE(splash->isCountingDown());
    EXPECT_TRUE(noSplashOverlays());
    // Five seconds are more than the whole countdown, so a timer left running would have put the
    // tab bar over the page by now.
    ui->advance(5);
    EXPECT_FALSE(onTabBar());
    // Only the back button leaves the page.
    EXPECT_FALSE(ui->swipeBack());
    EXPECT_EQ(ui->topScreen(), page);
    ASSERT_TRUE(ui->tap(*page->bBackBtn));
    EXPECT_TRUE(onTabBar());
    EXPECT_EQ(tabBarsMade(), 1u);
}

TEST_F(SplashTest, AGameAdvertOpensTheDetailPageWithoutSwipeBack)
{
    oldBuild();
    // Type "1" takes its target from "game_id"; no "url" is given.
    advert({ { "data", "http://box.example/images/ad.png" }, { "type", "1" }, { "game_id", "88" } });
    launch();
    ui->advance(0.5);
    ASSERT_TRUE(ui->tap(*splash->baseImgBtn));
    auto* detail = dynamic_cast<JOVGameDetailVC*>(ui->topScreen());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->game_id(), "88");
    EXPECT_TRUE(detail->isStartIcon());
    EXPECT_FALSE(detail->navigationController()->lastTransitionAnimated());
    EXPECT_FALSE(splash->isCountingDown());
    EXPECT_FALSE(ui->swipeBack());
    EXPECT_EQ(ui->topScreen(), detail);
    ASSERT_TRUE(ui->tap(*detail->backBtn));
    EXPECT_TRUE(onTabBar());
    EXPECT_EQ(tabBarsMade(), 1u);
}

TEST_F(SplashTest, AGameAdvertWhoseGameIsGoneToastsAndLeadsToTheTabBarOnce)
{
    oldBuild();
    env.server().route("game/getdetail", FakeReply::json({ { "code", 0 }, { "msg", "该游戏已下架" } }));
    advert({ { "data", "http://box.example/images/ad.png" }, { "type", "1" }, { "game_id", "404" } });
    launch();
    ui->advance(0.5);
    ASSERT_TRUE(ui->tap(*splash->baseImgBtn));
    ASSERT_NE(dynamic_cast<JOVGameDetailVC*>(ui->topScreen()), nullptr);
    EXPECT_NE(ui->findText("该游戏已下架"), nullptr);
    // Nothing is tapped here: the page leaves by itself within half a second of the failed detail
    // reply. The wait after it would show a second tab bar, should the page leave twice.
    ui->advance(0.5);
    EXPECT_TRUE(onTabBar());
    ui->advance(5);
    EXPECT_EQ(tabBarsMade(), 1u);
}

TEST_F(SplashTest, AnAdvertWithoutATargetIgnoresTapsWhileTheCountdownGoesOn)
{
    // The rows are a web advert without an address, a game advert without a game, an unknown type
    // and no type. Each row still carries a target that another type would use, so a tap that fell
    // back to it would open a page.
    const std::vector<nlohmann::json> adverts {
        { { "type", "0" }, { "url", "" }, { "game_id", "88" } },
        { { "type", "1" }, { "url", "http://box.example/h5/event" } },
        { { "type", "2" }, { "url", "http://box.example/h5/event" }, { "game_id", "88" } },
        { { "url", "http://box.example/h5/event" }, { "game_id", "88" } },
    };
    for (auto advertData : adverts) {
        oldBuild();
        // Each advert needs a picture that loads. Without one the splash would go to the tab bar
        // before it could be tapped.
        advertData["data"] = "http://box.example/images/ad.png";
        advert(advertData);
        const auto before = tabBarsMade();
        launch();
        ui->advance(0.5);
        ASSERT_TRUE(ui->tap(*splash->baseImgBtn)) << advertData.dump();
        EXPECT_EQ(ui->topScreen(), splash.get()) << advertData.dump();
        EXPECT_TRUE(splash->isCountingDown());
        // The ignored tap neither stops nor restarts the count: one second leaves 2, and two more
        // end it.
        ui->advance(1);
        EXPECT_NE(ui->findText("跳过2s"), nullptr);
        ui->advance(2);
        EXPECT_TRUE(onTabBar());
        EXPECT_EQ(tabBarsMade(), before + 1);
    }
}

TEST_F(SplashTest, ATapBeforeTheImageLoadedAndALateImageInstallTheTabBarOnce)
{
    // The picture comes, or fails, only after the tap opened the advert's page: either way the page
    // stays until its back button, and the tab bar comes once.
    const std::vector<std::pair<std::string, FakeReply>> pictures {
        { "images/late.png", FakeReply::bytes(png(1080, 1920, 0xff7b34), "image/png") },
        { "images/gone.png", FakeReply::text("gone", 404) },
    };
    for (const auto& [picturePath, picture] : pictures) {
        SCOPED_TRACE(picturePath);
        oldBuild();
        env.server().route("/" + picturePath, picture);
        advert({ { "data", "http://box.example/" + picturePath }, { "type", "0" }, { "url", "http://box.example/h5/event" } });
        // Replies must be held before the launch, or the first ones would be answered at once and
        // the picture could not be kept back.
        env.server().setHoldsReplies(true);
        const auto before = tabBarsMade();
        launch();
        ui->advance(0.5);
        // The launch requests and the advert request are held; answer them in order until the advert
        // asks for its picture.
        while (env.server().requestsTo(picturePath).empty()) {
            // Ends the test instead of looping for ever if no reply is left while the picture has
            // still not been asked for.
            ASSERT_GT(env.server().heldReplyCount(), 0u);
            // Delivering a reply takes it off the list, so index 0 is the oldest one still
            // waiting. The pump after it lets the app handle the reply and send the request that
            // follows from it.
            env.server().deliverHeldReply(0);
            ui->pump();
        }
        // A request is recorded when it is sent, so the loop stops while the picture itself is
        // still unanswered. It is the only reply left.
        ASSERT_EQ(env.server().heldReplyCount(), 1u);
        // Tap the white advert before its picture came.
        ASSERT_NE(splash->baseImgBtn, nullptr);
        ASSERT_TRUE(ui->tap(*splash->baseImgBtn));
        auto* page = dynamic_cast<JOVWkWebViewVC*>(ui->topScreen());
        ASSERT_NE(page, nullptr);
        // Delivers the picture, or its failure, and whatever the opened page has asked for
        // meanwhile.
        while (env.server().heldReplyCount() > 0) {
            env.server().deliverHeldReply(0);
            ui->pump();
        }
        env.server().setHoldsReplies(false);
        EXPECT_FALSE(splash->isCountingDown());
        // The skip button is made when the picture arrives. A null button shows that the late
        // picture did not start a countdown behind the page.
        EXPECT_EQ(splash->countDownBtn, nullptr);
        EXPECT_TRUE(noSplashOverlays());
        ui->advance(5);
        EXPECT_EQ(ui->topScreen(), page);
        // The failed picture must not lead to the tab bar here, as it does when no page has been
        // opened.
        EXPECT_EQ(tabBarsMade(), before);
        page->clickBackBtn();
        ui->pump();
        ui->advance(5);
        EXPECT_TRUE(onTabBar());
        EXPECT_EQ(tabBarsMade(), before + 1);
    }
}

TEST_F(SplashTest, AfterTheGuideATapOnTheAdvertStillOpensItsPage)
{
    advert({ { "data", "http://box.example/images/ad.png" }, { "type", "1" }, { "game_id", "88" } });
    // The build is new and the default guide reply is an empty list, so the app's own three pages
    // come first.
    launch();
    ui->advance(0.5);
    ASSERT_NE(dynamic_cast<JOVGuideVC*>(root()), nullptr);
    auto* guide = dynamic_cast<JOVGuideVC*>(root());
    ASSERT_TRUE(ui->scrollTo(*guide->scrollView, { 750, 0 }));
    ASSERT_TRUE(ui->tapText("立即体验"));
    ASSERT_NE(ui->findText("跳过3s"), nullptr);

    // By now the guide has taken the splash's place as root. The tap on the splash's button must
    // still open the game page, and must also clear the advert away.
    ASSERT_TRUE(ui->tap(*splash->baseImgBtn));
    auto* detail = dynamic_cast<JOVGameDetailVC*>(ui->topScreen());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->game_id(), "88");
    EXPECT_FALSE(splash->isCountingDown());
    EXPECT_TRUE(noSplashOverlays());
    EXPECT_TRUE(ui->overlays().empty()) << ui->outline();
    ui->advance(5);
    EXPECT_EQ(ui->topScreen(), detail);
    ASSERT_TRUE(ui->tap(*detail->backBtn));
    EXPECT_TRUE(onTabBar());
    EXPECT_EQ(tabBarsMade(), 1u);
}

TEST_F(SplashTest, TappingTheGuidesButtonTwiceAsksForOneAdvert)
{
    env.server().setHoldsReplies(true);
    launch();
    ui->advance(0.5);
    // Answers the launch requests and the guide request while holding stays on, so that the advert
    // request sent by the later tap is held as well.
    while (env.server().heldReplyCount() > 0) {
        env.server().deliverHeldReply(0);
        ui->pump();
    }
    auto* guide = dynamic_cast<JOVGuideVC*>(root());
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(ui->scrollTo(*guide->scrollView, { 750, 0 }));
    // A second tap while the first advert request is still under way.
    ASSERT_TRUE(ui->tapText("立即体验"));
    ASSERT_TRUE(ui->tapText("立即体验"));
    // Empties the queue before counting, so a second advert request sent after the first reply
    // would be counted too.
    while (env.server().heldReplyCount() > 0) {
        env.server().deliverHeldReply(0);
        ui->pump();
    }
    EXPECT_EQ(advertRequests(), 1u);
    // The one advert counts down from 3 to 0 and makes the tab bar.
    ui->advance(3);
    EXPECT_TRUE(onTabBar());
    EXPECT_TRUE(ui->overlays().empty()) << ui->outline();
    EXPECT_EQ(tabBarsMade(), 1u);
}

// A launch request answered "1002" ends the stored login while the guide or the advert is asked for:
// their replies, sent under the ended login, are dropped, and the splash goes on as after a failed
// reply: the app's own guide pages, or the tab bar.
TEST_F(SplashTest, AReplyDroppedByALoginEndedAtLaunchIsAskedForAgainAndLeadsOn)
{
    env.server().route("game/getModel", FakeReply::json({ { "code", 1002 }, { "msg", "登录已过期" } }));
    env.server().route("game/guide", FakeReply::json({ { "code", 200 }, { "data", { "http://box.example/images/g1.png" } } }));
    // The guide round comes first, while no build is stored. oldBuild() then sends the second
    // round straight to the advert.
    for (const bool newBuild : { true, false }) {
        SCOPED_TRACE(newBuild ? "the guide" : "the advert");
        if (!newBuild)
            oldBuild();
        // Saved anew in each round, because the round before ended the login. The launch requests
        // have to go out under a login for their replies to be dropped.
        JOVLoginInfoTools::saveUserInfomationToken({ { "token", "tk1" } });
        // Makes the later count of two requests cover this round alone. The tab bar count starts
        // again from zero too, so before is taken after this line.
        env.server().clearRequests();
        env.server().setHoldsReplies(true);
        const auto before = tabBarsMade();
        launch();
        ui->advance(0.5);
        const std::string asked = newBuild ? "game/guide" : "game/open_adv";
        ASSERT_EQ(env.server().heldReplyCount(asked), 1u);
        ASSERT_EQ(env.server().heldReplyCount("game/getModel"), 1u);
        // The order matters: the login has to end while the guide or advert request is still
        // unanswered. Delivered the other way round, that reply would still belong to a valid
        // login.
        env.server().deliverHeldReply("game/getModel", 0);
        ui->pump();
        ASSERT_FALSE(JOVLoginInfoTools::isLoggedIn());
        env.server().deliverHeldReply(asked, 0);
        ui->pump();
        // Asked again as anyone's, since the login it went out under has ended.
        ASSERT_EQ(env.server().requestsTo(asked).size(), 2u);
        while (env.server().heldReplyCount() > 0) {
            env.server().deliverHeldReply(0);
            ui->pump();
        }
        env.server().setHoldsReplies(false);
        if (newBuild) {
            auto* guide = dynamic_cast<JOVGuideVC*>(root());
            ASSERT_NE(guide, nullptr) << ui->outline();
            // The server's list has one page and the app's own guide has three, so a single page
            // proves that the repeated request's reply was used.
            ASSERT_EQ(guide->pageViews().size(), 1u) << "the server's own guide";
            // The login's end was told in a toast, which covers the guide while it shows.
            ui->advance(3);
            ASSERT_TRUE(ui->tapText("立即体验"));
            // Three seconds of countdown and half a second to spare.
            ui->advance(3.5);
        } else {
            // The server's advert, asked for again, has its countdown.
            ASSERT_TRUE(splash->countDownBtn);
            ui->advance(3.5);
        }
        EXPECT_TRUE(onTabBar()) << ui->outline();
        EXPECT_TRUE(noSplashOverlays());
        EXPECT_EQ(tabBarsMade(), before + 1);
    }
}

// The launch advert's stack has the black launch screen at its root. Whatever leaves a page of that
// stack "for the root" (the cloud page's login closed while still logged out, the H5 player's home
// and mall) ends on the tab bar, under the tab the flow chose, never on the launch screen.
class AdvertStackRootTest : public SplashTest {
protected:
    // The base fixture's constructor has run by now, so this advert takes the place of its web
    // advert. The stored build number lasts for the whole test, also when the app is launched more
    // than once.
    AdvertStackRootTest()
    {
        oldBuild();
        advert({ { "data", "http://box.example/images/ad.png" }, { "type", "1" }, { "game_id", "88" } });
        env.server().route("user/get_auth_code", FakeReply::json({ { "code", 200 }, { "data", "code-1" } }));
    }

    // Has to be called before openAdvertsGame(), since the page asks for its details when it
    // opens. The id is forced to "88" to match the advert's game.
    void detailOf(nlohmann::json game)
    {
        game["game_id"] = "88";
        env.server().route("game/getdetail", FakeReply::json({ { "code", 200 }, { "data", std::move(game) } }));
    }

    // The advert's game page, from a tap on the advert.
    JOVGameDetailVC& openAdvertsGame()
    {
        launch();
        ui->advance(0.5);
        EXPECT_TRUE(ui->tap(*splash->baseImgBtn));
        auto* detail = dynamic_cast<JOVGameDetailVC*>(ui->topScreen());
        EXPECT_NE(detail, nullptr) << ui->outline();
        return *detail;
    }

    // The cast to a reference throws when the root is another screen, so callers first assert
    // onTabBar().
    std::size_t selectedTab() const { return dynamic_cast<JOVTabBarViewController&>(*root()).selectedIndex(); }
};

TEST_F(AdvertStackRootTest, TheCloudPagesLoginClosedLoggedOutEndsOnTheTabBarsMineTab)
{
    detailOf({ { "sdk_version", "2" }, { "is_cloud_game", "1" }, { "cloud_game_url", "http://box.example/cloud/88" } });
    auto& detail = openAdvertsGame();
    // No login was saved in this test, so the button leads to the login page and not to the game.
    ASSERT_TRUE(ui->tap(*detail.cloudGameBtn));
    auto* login = dynamic_cast<JOVLoginBaseVC*>(ui->topScreen());
    ASSERT_NE(login, nullptr) << ui->outline();
    ASSERT_TRUE(ui->tap(*login->closeBtn));
    ASSERT_TRUE(onTabBar()) << ui->outline();
    EXPECT_EQ(tabBarsMade(), 1u);
    // The default model reply is empty, which leaves two tabs, so index 1 is the last one.
    EXPECT_EQ(selectedTab(), 1u) << "the last tab, as a login closed from a web tab ends";
    EXPECT_NE(ui->findText("我的"), nullptr);
}

TEST_F(AdvertStackRootTest, ThePlayersHomeAndMallEndOnTheTabBar)
{
    // With a login saved, the play button opens the player directly.
    JOVLoginInfoTools::saveUserInfomationToken({ { "token", "tk1" } });
    // Five tabs: the mall is the fourth.
    const nlohmann::json fiveTabs { { "trade_show", "1" }, { "video_show", "1" }, { "zhuanjin", "1" } };
    // The same model is stored and served, so the launch's own reply cannot change the number of
    // tabs. The three switches add three tabs to the basic two.
    JOVLoginInfoTools::savekGameGetModel(fiveTabs);
    env.server().route("game/getModel", FakeReply::json({ { "code", 200 }, { "data", fiveTabs } }));
    detailOf({ { "sdk_version", "3" }, { "screen_type", "1" } });
    struct Case {
        const char* message;
        std::size_t tab;
    };
    // Tab indexes start at 0, so the mall as fourth tab is index 3. Each case launches the app
    // anew, since the one before ended on the tab bar.
    for (const auto& [message, tab] : { Case { "backHome", 0 }, Case { "goMall", 3 } }) {
        SCOPED_TRACE(message);
        auto& detail = openAdvertsGame();
        ASSERT_TRUE(ui->tap(*detail.playGameBtn));
        auto* player = dynamic_cast<JOVPlayGameWkWebViewVC*>(ui->topScreen());
        ASSERT_NE(player, nullptr) << ui->outline();
        ASSERT_TRUE(player->wkWebview()->deliverScriptMessage(message, ""));
        ui->pump();
        ASSERT_TRUE(onTabBar()) << ui->outline();
        EXPECT_EQ(selectedTab(), tab);
        // After the player has closed, the window must have the upright 375 x 812 size again, with
        // the tab bar on show.
        EXPECT_EQ(ui->window().bounds(), (Rect { 0, 0, 375, 812 }));
        EXPECT_NE(ui->find<TabBar>(), nullptr) << ui->outline();
    }
}
