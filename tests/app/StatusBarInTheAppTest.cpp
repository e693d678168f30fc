#include "app/AppDelegate.h"
#include "app/JOVTabBarViewController.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/core/Application.h"
#include "platform/graphics/Bitmap.h"
#include "platform/testing/PixelCount.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"
#include "tests/support/LaunchedApp.h"
#include "web/JOVCloudGameViewController.h"
#include "web/JOVPlayGameWkWebViewVC.h"
#include "tests/support/QuietTabs.h"

#include <gmock/gmock.h>

#include <optional>

using namespace platform::ui;
using platform::testing::FakeReply;
using platform::testing::UiDriver;

namespace {

// The app launched as on the phone, then on its tab bar with the video tab switched on.
class StatusBarInTheAppTest : public AppTest {
protected:
    StatusBarInTheAppTest()
    {
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" } });
        env.server().route("user/protocol", FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::object() } }));
        answerTabPagesEmpty(env.server());
        JOVLoginInfoTools::savekGameGetModel({ { "video_show", "1" } });
        delegate = launchedApp();
        tabs = std::make_shared<JOVTabBarViewController>();
        delegate->window()->setRootViewController(tabs);
        ui.emplace(env);
        ui->pump();
    }

    Window& window() { return *delegate->window(); }

    // How many points of the bar's right corner, where the battery is, show about `colour`.
    int batteryPixelsNear(Color colour) { return platform::testing::pixelsNear(*Renderer::render(window()), { 330, 0, 45, 44 }, colour); }

    NavigationController& gameStack() { return dynamic_cast<NavigationController&>(*tabs->viewControllers().front()); }

    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<JOVTabBarViewController> tabs;
    std::optional<UiDriver> ui;
};

} // namespace

TEST_F(StatusBarInTheAppTest, DarkOnTheGameTabLightOnTheVideoTabAndNoneOverFullScreenGames)
{
    EXPECT_FALSE(window().isStatusBarHidden());
    EXPECT_EQ(window().statusBarStyle(), StatusBarStyle::darkContent);
    EXPECT_GT(batteryPixelsNear(Color::black()), 10);
    ASSERT_TRUE(ui->screenshotNamed("status-bar-game-tab"));

    ASSERT_TRUE(ui->tap(tabs->tabBar().button(1)));
    EXPECT_FALSE(window().isStatusBarHidden());
    EXPECT_EQ(window().statusBarStyle(), StatusBarStyle::lightContent);
    EXPECT_GT(batteryPixelsNear(Color::white()), 10);
    ASSERT_TRUE(ui->screenshotNamed("status-bar-video-tab"));

    ASSERT_TRUE(ui->tap(tabs->tabBar().button(0)));
    EXPECT_EQ(window().statusBarStyle(), StatusBarStyle::darkContent);
    // Without a login the cloud game would send the user to the login screen first.
    JOVLoginInfoTools::saveUserInfomationToken({ { "token", "tk1" } });
    // The game player stays only with a page code to load.
    env.server().route("user/get_auth_code", FakeReply::json({ { "code", 200 }, { "msg", "ok" }, { "data", "code-1" } }));
    const std::shared_ptr<ViewController> fullScreen[] = { std::make_shared<JOVCloudGameViewController>(),
        std::make_shared<JOVPlayGameWkWebViewVC>() };
    for (const auto& page : fullScreen) {
        SCOPED_TRACE(page->className());
        gameStack().pushViewController(page, false);
        ui->pump();
        EXPECT_TRUE(window().isStatusBarHidden());
        EXPECT_EQ(window().statusBarFrame(), Rect());
        gameStack().popViewController(false);
        ui->pump();
        EXPECT_FALSE(window().isStatusBarHidden());
    }
}
