/*
 * Checks which screen decides a window's status bar, whether the bar shows, in which style, and
 * where it is drawn. A small view controller with public fields plays the screens: a test sets its
 * wishes, and the window reads them when the screens change or when the screen calls
 * setNeedsStatusBarAppearanceUpdate. The last test goes by pixels instead, rendering windows to
 * bitmaps and counting those near the expected content colour.
 */
#include "platform/core/Device.h"
#include "platform/graphics/Bitmap.h"
#include "platform/testing/PixelCount.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::core::Device;
using platform::core::DeviceProfile;
using platform::testing::EnvironmentTest;
using platform::testing::pixelsNear;
using platform::testing::UiDriver;

namespace {

// A screen of one colour whose status-bar wishes a test sets.
class StyledScreen : public ViewController {
public:
    explicit StyledScreen(Color colour = Color::white())
        : m_colour(colour)
    {
    }
    void viewDidLoad() override { view()->setBackgroundColor(m_colour); }
    bool prefersStatusBarHidden() const override { return hidden; }
    StatusBarStyle preferredStatusBarStyle() const override { return style; }

    // Writing these fields notifies nobody; the window keeps its former answer until it asks
    // again.
    bool hidden { false };
    // Automatic leaves the choice to the window's interface style: dark content by default, light
    // content when the window is dark.
    StatusBarStyle style { StatusBarStyle::automatic };

private:
    Color m_colour;
};

class StatusBarTest : public EnvironmentTest {
protected:
    UiDriver ui { env };
};

} // namespace

TEST_F(StatusBarTest, FollowsTheScreenOnTopAndWhatCoversItWhole)
{
    auto first = std::make_shared<StyledScreen>();
    auto navigation = std::make_shared<NavigationController>(first);
    auto& window = ui.boot(navigation);
    EXPECT_EQ(window.statusBarViewController(), first.get());
    EXPECT_FALSE(window.isStatusBarHidden());
    EXPECT_EQ(window.statusBarStyle(), StatusBarStyle::darkContent);
    // The bar's frame has a size only while the bar shows; once hidden, it is an empty Rect.
    EXPECT_EQ(window.statusBarFrame(), Rect(0, 0, 375, 44));

    auto game = std::make_shared<StyledScreen>(Color::black());
    // Set before the push, so the wish is in place when the window asks the new top screen.
    game->hidden = true;
    navigation->pushViewController(game, false);
    ui.pump();
    EXPECT_TRUE(window.isStatusBarHidden());
    EXPECT_EQ(window.statusBarFrame(), Rect());

    // An alert leaves the status bar to the screen it is shown over.
    game->presentViewController(std::make_shared<AlertController>("t", "m", AlertStyle::alert), false);
    ui.pump();
    EXPECT_EQ(window.statusBarViewController(), game.get());
    EXPECT_TRUE(window.isStatusBarHidden());
    game->dismissViewController(false);

    navigation->popViewController(false);
    ui.pump();
    // The first screen never asked to hide the bar, so popping back to it brings the bar back.
    EXPECT_FALSE(window.isStatusBarHidden());

    // A screen presented over the whole window takes the status bar over.
    auto cover = std::make_shared<StyledScreen>(Color::black());
    cover->style = StatusBarStyle::lightContent;
    // Covering the whole window is what hands the bar to the presented screen; the alert above did
    // not get it.
    cover->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    first->presentViewController(cover, false);
    ui.pump();
    EXPECT_EQ(window.statusBarViewController(), cover.get());
    EXPECT_EQ(window.statusBarStyle(), StatusBarStyle::lightContent);
}

TEST_F(StatusBarTest, AScreenIsAskedAgainOnlyWhenItSaysItsWishesChanged)
{
    auto screen = std::make_shared<StyledScreen>();
    auto& window = ui.boot(screen);
    screen->hidden = true;
    // Pumping alone does not make the window ask again, so the bar still shows.
    ui.pump();
    EXPECT_FALSE(window.isStatusBarHidden());
    screen->setNeedsStatusBarAppearanceUpdate();
    // Checked without a pump: the update takes effect within the call.
    EXPECT_TRUE(window.isStatusBarHidden());
}

TEST_F(StatusBarTest, TheWindowsStyleSettlesAnAutomaticStyleAndTheDevicesSideHidesIt)
{
    auto screen = std::make_shared<StyledScreen>();
    auto& window = ui.boot(screen);
    // The screen stays on automatic and reports no change; the window's own style is enough to
    // turn the content light.
    window.setOverrideUserInterfaceStyle(InterfaceStyle::dark);
    EXPECT_EQ(window.statusBarStyle(), StatusBarStyle::lightContent);
    screen->style = StatusBarStyle::darkContent;
    screen->setNeedsStatusBarAppearanceUpdate();
    // An explicit style wins over the window's dark style.
    EXPECT_EQ(window.statusBarStyle(), StatusBarStyle::darkContent);

    // Both orientations hide the bar although the screen's own wish stays unhidden. Going back to
    // 1 shows it again, so the wish was never overwritten.
    for (const int side : { 3, 4 }) {
        Device::current().setOrientation(side);
        EXPECT_TRUE(window.isStatusBarHidden()) << side;
    }
    Device::current().setOrientation(1);
    EXPECT_FALSE(window.isStatusBarHidden());
}

TEST_F(StatusBarTest, AScreenshotShowsTheBarOverTheTopSafeAreaInTheAskedColour)
{
    // One rendering: the device and the screen's wishes, then the colour the bar's marks should
    // have. In the hidden case that colour must not appear at all.
    struct Case {
        const char* name;
        DeviceProfile profile;
        Color background;
        StatusBarStyle style;
        bool hidden;
        Color content;
    };
    const Case cases[] = {
        { "dark on light", DeviceProfile::homeIndicator(), Color::white(), StatusBarStyle::automatic, false, Color::black() },
        { "light on dark", DeviceProfile::homeIndicator(), Color::black(), StatusBarStyle::lightContent, false, Color::white() },
        { "hidden", DeviceProfile::homeIndicator(), Color::white(), StatusBarStyle::automatic, true, Color::black() },
        { "classic", DeviceProfile::classic(), Color::white(), StatusBarStyle::automatic, false, Color::black() },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto screen = std::make_shared<StyledScreen>(each.background);
        screen->style = each.style;
        screen->hidden = each.hidden;
        // Each case boots a new window with its own device profile, because the height of the band
        // comes from the profile.
        auto& window = ui.boot(screen, each.profile);
        const auto bitmap = Renderer::render(window);
        const double top = each.profile.safeArea.top;
        // Counts content-coloured pixels in the band from the screen's top edge down to the safe
        // area. The background differs from that colour, so what is counted was drawn by the bar.
        const int marks = pixelsNear(*bitmap, { 0, 0, 375, top }, each.content);
        if (each.hidden)
            EXPECT_EQ(marks, 0);
        else
            EXPECT_GT(marks, 40);
        // The time on one side and the battery on the right, inside the band; nothing below it.
        EXPECT_EQ(pixelsNear(*bitmap, { 0, top, 375, 60 }, each.content), 0);
        if (!each.hidden) {
            EXPECT_GT(pixelsNear(*bitmap, { 330, 0, 45, top }, each.content), 10);
            // Where the time sits depends on the band. Above 30 points it is looked for on the
            // left, x 20 to 90; in a lower band in the middle, x 160 to 215, around the centre of
            // 375 / 2 = 187.5.
            const Rect timeArea = top > 30 ? Rect(20, 0, 70, top) : Rect(160, 0, 55, top);
            EXPECT_GT(pixelsNear(*bitmap, timeArea, each.content), 10);
        }
        // Only the key window carries the status bar.
        auto other = Window::make();
        // Has the same background but is never made key, so a single pixel in the content colour
        // would mean that the bar was drawn on the wrong window.
        other->setBackgroundColor(each.background);
        EXPECT_EQ(pixelsNear(*Renderer::render(*other), { 0, 0, 375, top }, each.content), 0);
    }
}
