/*
 * Checks the game tab with a scripted server, a driven screen and a clock moved by hand: which
 * sub-tabs and mode buttons appear, where they lie, how titles and pager follow one another, and
 * which prompts come after a launch. A test writes switches, mode, consent or app info to the
 * stored settings, boots a new controller, and then reads tags, frames, colours and stored values.
 * The settings have to be in place before the boot that is to show them. They outlive a boot
 * within one test, so a test that boots repeatedly either resets them or builds on them. Notices
 * go through the notification centre, whose history also serves to count posts.
 */
#include "account/JOVAgreeTipsView.h"
#include "app/JOVBaseUploadView.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVToolClass.h"
#include "home/JOVSearchBaseVC.h"
#include "home/JOVTabGameVC.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"
#include "tests/support/QuietTabs.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::core::NotificationCenter;
using platform::testing::UiDriver;
using ::testing::ElementsAre;

namespace {

class JOVTabGameVCTest : public AppTest {
protected:
    JOVTabGameVCTest()
    {
        // The update tests compare against version 1.2.0: with it, 1.2.1 and 1.3 are due and 1.2.0
        // is not.
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" }, { "CFBundleVersion", "7" },
            { "CFBundleShortVersionString", "1.2.0" } });
        answerTabPagesEmpty(env.server());
    }

    // A launch of a build whose consent is settled: no prompt comes unless an update is due.
    void settled()
    {
        // The result is dropped: the call is made for what it leaves stored about this build.
        // ANewBuildShowsTheConsentEvenWhenAgreedBefore saves the same status without this call,
        // and there the consent still comes.
        JOVToolClass::canShowNewFeature();
        JOVLoginInfoTools::saveUserAgreeTipsStatus("1");
    }

    // Each call stands for one launch: `game` is replaced by a new controller under a new
    // navigation controller, while stored settings stay. Buttons fetched before a second boot
    // belong to the earlier controller, so look them up again.
    std::shared_ptr<JOVTabGameVC> boot()
    {
        game = std::make_shared<JOVTabGameVC>();
        ui.boot(std::make_shared<NavigationController>(game));
        return game;
    }

    // Returns one equal entry for each matching post in the history, so the size is the number of
    // posts. Call clearHistory first, or posts from the setup are counted too.
    std::vector<std::string> modelChanges()
    {
        std::vector<std::string> names;
        for (const auto& notice : NotificationCenter::current().history()) {
            if (notice.name == "kCenterModelInfoChange")
                names.push_back(notice.name);
        }
        return names;
    }

    // The index counts from the left, with 0 for the feed's title. It must be below the number of
    // titles of the current boot, because the found view is dereferenced directly.
    Button& titleButton(std::size_t index) { return dynamic_cast<Button&>(*ui.findTag(JOVTabGameVC::firstTitleTag + int(index))); }

    std::shared_ptr<JOVTabGameVC> game;
    // Built from `env`, which comes from the base class and therefore exists before this member
    // and outlives it.
    UiDriver ui { env };
};

} // namespace

// Runs a table of switch records and stored modes through a boot each. The expected strip is the
// feed's title, then the sub-tabs whose switch reads "1" in the fixed order category, discount,
// server, rank, and last the packs.
TEST_F(JOVTabGameVCTest, SubTabsFollowTheSwitchesAndTheModeButtonsOnlyForBothKinds)
{
    struct Case {
        nlohmann::json switches;
        std::string mode;
        std::vector<std::string> titles;
        bool modeButtons;
        // 0 stands for no selected mode button, which also covers a strip without such buttons.
        int selectedModeTag;
    };
    // Both kinds and no sub-tab switch at all: a missing switch counts as off, so only the first
    // and last titles remain.
    const nlohmann::json both = { { "model", "3" } };
    const Case cases[] = {
        { { { "model", "3" }, { "category_show", "1" }, { "discount_show", "0" }, { "server_show", "1" }, { "rank_show", "1" } },
            "2", { "H5", "分类", "开服", "排行", "礼包" }, true, JOVTabGameVC::h5ModeTag },
        { { { "model", "1" }, { "category_show", "1" }, { "discount_show", "1" }, { "server_show", "1" }, { "rank_show", "1" } },
            "1", { "手游", "分类", "折扣", "开服", "排行", "礼包" }, false, 0 },
        // A number switch counts by its text; any text but "1" is off.
        { { { "model", "2" }, { "category_show", 1 }, { "discount_show", "yes" }, { "rank_show", "1" } }, "2",
            { "H5", "分类", "排行", "礼包" }, false, 0 },
        { both, "1", { "手游", "礼包" }, true, JOVTabGameVC::mobileModeTag },
        // No mode stored, or one that is neither kind: the first title reads "手游" and no mode is selected.
        { both, "", { "手游", "礼包" }, true, 0 },
        { both, "3", { "手游", "礼包" }, true, 0 },
        { nullptr, "", { "手游", "礼包" }, false, 0 },
    };
    for (const auto& [switches, mode, titles, modeButtons, selectedModeTag] : cases) {
        SCOPED_TRACE(switches.dump() + " mode " + mode);
        // A null record removes the key instead of storing null. Without the removal the record of
        // the previous case would still be there, since the cases share one store.
        if (switches.is_object())
            JOVLoginInfoTools::savekGameGetModel(switches);
        else
            platform::core::UserDefaults::current().removeObjectForKey("kJOVGameGetModelInfomation");
        // The same holds for the mode: an empty string in the table means that no mode is stored.
        if (mode.empty())
            platform::core::UserDefaults::current().removeObjectForKey("kRURAVOBaseModelStatus");
        else
            JOVLoginInfoTools::saveAPPBaseModelStatus(mode);
        boot();
        EXPECT_EQ(game->topTitleArr, titles);
        EXPECT_EQ(ui.findTag(JOVTabGameVC::mobileModeTag) != nullptr, modeButtons);
        EXPECT_EQ(ui.findTag(JOVTabGameVC::h5ModeTag) != nullptr, modeButtons);
        // One page for each title, the feed first and the packs last whatever the switches say.
        // Tapping a title relies on this match of positions.
        EXPECT_EQ(game->pages().size(), titles.size());
        EXPECT_EQ(game->pages().front()->className(), "JOVTabGameBaseView");
        EXPECT_EQ(game->pages().back()->className(), "JOVTabPacksBaseView");
        EXPECT_EQ(game->selectedModeButton() ? game->selectedModeButton()->tag() : 0, selectedModeTag);
    }
}

TEST_F(JOVTabGameVCTest, SixTitlesPlaceTheLastIndicatorByTheDesign)
{
    // All four switches on give the longest strip, six titles, so index 5 below is the packs.
    JOVLoginInfoTools::savekGameGetModel({ { "category_show", "1" }, { "discount_show", "1" }, { "server_show", "1" }, { "rank_show", "1" } });
    boot();
    ui.pump();
    // The divisions by 3 are whole-number ones, made before scaling: 935 / 3 is 311 and 104 / 3 is
    // 34. The middle lies at (311 + 17) x 375 / 360, about 341.67 points. Dividing as doubles
    // would miss the tolerance of 1e-9.
    const double px = 375.0 / 360;
    // 35 + 180 x 5 px to the indicator's left edge, 52 px to its middle.
    EXPECT_NEAR(game->indicators()[5]->frame().midX(), (35 + 180 * 5) / 3 * px + 104 / 3 * px / 2, 1e-9);
    EXPECT_NEAR(titleButton(5).frame().midX(), game->indicators()[5]->frame().midX(), 1e-9);
    ASSERT_TRUE(ui.screenshotNamed("game-tab"));
}

// Boots on several devices and compares the bar, the search box and the pages with figures worked
// out from the design, so a change of one height shows up in everything placed below it.
TEST_F(JOVTabGameVCTest, TheBarMakesRoomForTheModeButtonsAndThePagesFitEachDevice)
{
    // Design pixels in points on the 375-point screen: whole thirds, then scaled from 360.
    const auto pt = [](int designPixels) { return (designPixels / 3) * 375.0 / 360; };
    struct Case {
        const char* name;
        platform::core::DeviceProfile device;
        nlohmann::json switches;
        // Also tells whether mode buttons are expected: a value beyond pt(35) means the search box
        // had to move right for them.
        double searchLeft;
        double statusBar;
        double tabBar;
    };
    // With both kinds the box starts at 486 design pixels: 486 / 3 is 162, which scales to 168.75
    // points. Without the buttons it starts at 35, which is 11 whole thirds or about 11.46 points.
    const Case cases[] = {
        { "both kinds, home indicator", platform::core::DeviceProfile::homeIndicator(), { { "model", "3" } }, pt(35 + 2 * 208 + 35), 44, 88 },
        { "one kind, classic", platform::core::DeviceProfile::classic(), { { "model", "1" } }, pt(35), 20, 49 },
        { "no switch record, classic", platform::core::DeviceProfile::classic(), nullptr, pt(35), 20, 49 },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The profile has to be set before the boot, as the controller is laid out for the device
        // it finds.
        env.environment().device->setProfile(each.device);
        if (each.switches.is_object())
            JOVLoginInfoTools::savekGameGetModel(each.switches);
        else
            platform::core::UserDefaults::current().removeObjectForKey("kJOVGameGetModelInfomation");
        boot();
        ui.pump();
        const double screenHeight = each.device.screenHeight;
        const double barBottom = game->bNaviView->frameInWindow().maxY();
        // 130 design pixels are 43 whole thirds, about 44.79 points, so the bar ends near 88.79
        // below a status bar of 44 and near 64.79 below one of 20. An ASSERT, because the figures
        // below build on it.
        ASSERT_NEAR(barBottom, each.statusBar + pt(130), 1e-9);

        auto* mobile = ui.findTag(JOVTabGameVC::mobileModeTag);
        ASSERT_EQ(mobile != nullptr, each.searchLeft > pt(35));
        if (mobile) {
            // The second button is looked up as mobileModeTag + 1, so the two mode tags have to
            // stay consecutive.
            for (const int index : { 0, 1 }) {
                const Rect frame = ui.findTag(JOVTabGameVC::mobileModeTag + index)->frameInWindow();
                // Position and width are cut to whole thirds separately. The first button spans
                // units 11 to 80 and the second starts at 243 / 3 = 81, which leaves a gap of one
                // unit, about 1.04 points.
                EXPECT_NEAR(frame.x(), pt(35 + 208 * index), 1e-9);
                EXPECT_NEAR(frame.width(), pt(208), 1e-9);
                EXPECT_NEAR(frame.height(), pt(111), 1e-9);
                EXPECT_NEAR(frame.maxY(), barBottom - pt(10), 1e-9);
            }
            EXPECT_EQ(mobile->superview(), game->bNaviView.get());
        }

        // The search box is centred on the mode buttons' height band whether they are there or not.
        auto* hint = ui.findText("搜索你想要的游戏");
        ASSERT_NE(hint, nullptr);
        // The box is reached through its hint text, so the hint has to stay a direct child of the
        // box.
        const View& box = *hint->superview();
        const Rect search = box.frameInWindow();
        EXPECT_NEAR(search.x(), each.searchLeft, 1e-9);
        EXPECT_NEAR(search.maxX(), 375 - pt(35), 1e-9);
        // The box takes 0.8 of the buttons' height, about 30.83 of 38.54 points. The tenth left
        // below it, in the next check, equals the tenth above, which centres it.
        EXPECT_NEAR(search.height(), 0.8 * pt(111), 1e-9);
        EXPECT_NEAR(search.maxY(), barBottom - pt(10) - 0.1 * pt(111), 1e-9);
        // pt(46) is 15.625, and the radius drops the fraction to 15.
        EXPECT_EQ(box.layer().cornerRadius, static_cast<int>(pt(46)));
        EXPECT_EQ(box.backgroundColor(), Color::fromRGB(0xF3F5F4));
        // Three lengths are cut one by one and then added: 16 + 12 + 8 units give 37.5 points.
        EXPECT_NEAR(hint->frame().x(), pt(50) + pt(36) + pt(24), 1e-9);
        EXPECT_NEAR(hint->frame().height(), search.height(), 1e-9);

        // Each page: one screen wide, as tall as the screen less the tab bar, the status bar with the
        // bar's 130 px, and the strip's 100 px.
        const double pageHeight = screenHeight - each.tabBar - (each.statusBar + pt(130)) - pt(100);
        // Pages lie side by side in the pager's content, so page 2 starts at x = 750. Their y is 0
        // because the pager itself begins below the strip, as the check after the loop shows.
        for (std::size_t index = 0; index < game->pages().size(); ++index)
            EXPECT_EQ(game->pages()[index]->frame(), Rect(375.0 * double(index), 0, 375, pageHeight)) << index;
        EXPECT_NEAR(game->pager()->frameInWindow().y(), barBottom + pt(100), 1e-9);
    }
}

// Starts in the second mode with another sub-tab selected, so that a switch which also reset the
// strip or the pager would be noticed.
TEST_F(JOVTabGameVCTest, TheModeSwitchStoresRenamesAndPostsOnce)
{
    JOVLoginInfoTools::savekGameGetModel({ { "model", "3" }, { "category_show", "1" } });
    JOVLoginInfoTools::saveAPPBaseModelStatus("2");
    settled();
    boot();
    ui.pump();
    ASSERT_TRUE(ui.tap(titleButton(1)));
    // Drops whatever the boot and the tap above posted, so that the counts below belong to the
    // mode buttons.
    NotificationCenter::current().clearHistory();
    auto& mobile = dynamic_cast<Button&>(*ui.findTag(JOVTabGameVC::mobileModeTag));
    auto& h5 = dynamic_cast<Button&>(*ui.findTag(JOVTabGameVC::h5ModeTag));

    // A tap on the mode already selected must change and post nothing; otherwise the lists that
    // listen would reload for no reason.
    ASSERT_TRUE(ui.tap(h5));
    EXPECT_TRUE(modelChanges().empty());
    EXPECT_EQ(JOVLoginInfoTools::getAPPBaseModelStatus(), Text("2"));

    ASSERT_TRUE(ui.tap(mobile));
    EXPECT_EQ(JOVLoginInfoTools::getAPPBaseModelStatus(), Text("1"));
    EXPECT_EQ(game->firstTitleButton()->currentTitle(), "手游");
    EXPECT_TRUE(mobile.isSelected());
    EXPECT_FALSE(h5.isSelected());
    EXPECT_THAT(modelChanges(), ElementsAre("kCenterModelInfoChange"));
    // Only the name changes: the pager, the selected sub-tab and the first title's unselected look stay.
    EXPECT_DOUBLE_EQ(game->pager()->contentOffset().x, 375);
    EXPECT_EQ(game->selectedTitleButton(), &titleButton(1));
    EXPECT_EQ(titleButton(0).currentTitleColor(), Color::fromRGB(0x444444));
    EXPECT_EQ(titleButton(0).titleFont(), platform::graphics::Font::named("PingFang-SC-Regular", JOVToolClass::sizeWithPX(42)));

    ASSERT_TRUE(ui.tap(h5));
    EXPECT_EQ(JOVLoginInfoTools::getAPPBaseModelStatus(), Text("2"));
    EXPECT_EQ(game->firstTitleButton()->currentTitle(), "H5");
    // The history was not cleared between the two switches, so 2 means one post for each.
    EXPECT_EQ(modelChanges().size(), 2u);
}

TEST_F(JOVTabGameVCTest, AModeStoredElsewhereMovesTheButtons)
{
    JOVLoginInfoTools::savekGameGetModel({ { "model", "3" } });
    boot();
    EXPECT_EQ(game->selectedModeButton(), nullptr);
    JOVLoginInfoTools::saveAPPBaseModelStatus("2");
    NotificationCenter::current().clearHistory();
    // The store is written first and the notice posted second, because the notice carries no mode
    // and the controller reads the stored one.
    NotificationCenter::current().post("kCenterModelInfoChange");
    ASSERT_NE(game->selectedModeButton(), nullptr);
    EXPECT_EQ(game->selectedModeButton()->tag(), JOVTabGameVC::h5ModeTag);
    EXPECT_FALSE(dynamic_cast<Button&>(*ui.findTag(JOVTabGameVC::mobileModeTag)).isSelected());
    EXPECT_EQ(game->firstTitleButton()->currentTitle(), "H5");
    // Following the stored mode neither stores nor posts anything of its own.
    EXPECT_EQ(modelChanges().size(), 1u);
    EXPECT_EQ(JOVLoginInfoTools::getAPPBaseModelStatus(), Text("2"));

    // A mode that is neither kind leaves the buttons as they are.
    JOVLoginInfoTools::saveAPPBaseModelStatus("3");
    NotificationCenter::current().post("kCenterModelInfoChange");
    EXPECT_EQ(game->selectedModeButton()->tag(), JOVTabGameVC::h5ModeTag);
    EXPECT_EQ(game->firstTitleButton()->currentTitle(), "H5");
}

TEST_F(JOVTabGameVCTest, SwipingAndTappingTitlesMoveTogether)
{
    JOVLoginInfoTools::savekGameGetModel({ { "category_show", "1" }, { "server_show", "1" } });
    settled();
    boot();
    ui.pump();
    // A drag of 60 percent of the width is less than a full page, yet it must settle on the next
    // one. Two of them lead from page 0 to page 2.
    ASSERT_TRUE(ui.drag(*game->pager(), -375 * 0.6, 0));
    ASSERT_TRUE(ui.drag(*game->pager(), -375 * 0.6, 0));
    EXPECT_EQ(game->selectedTitleButton()->tag(), JOVTabGameVC::firstTitleTag + 2);
    EXPECT_EQ(game->indicators()[2]->backgroundColor(), Color::fromRGB(0x2089FE));

    ASSERT_TRUE(ui.tap(titleButton(1)));
    EXPECT_DOUBLE_EQ(game->pager()->contentOffset().x, 375);
    EXPECT_FALSE(game->pager()->isScrollingAnimated());
    EXPECT_EQ(game->indicators()[2]->backgroundColor(), Color::clear());
    EXPECT_EQ(titleButton(1).currentTitleColor(), Color::fromRGB(0x333333));
    EXPECT_EQ(titleButton(2).currentTitleColor(), Color::fromRGB(0x444444));
    // Title fonts are made by name at the exact scaled size.
    using platform::graphics::Font;
    EXPECT_EQ(titleButton(1).titleFont(), Font::named("Helvetica-Bold", JOVToolClass::sizeWithPX(50)));
    for (const std::size_t other : { 0, 2 })
        EXPECT_EQ(titleButton(other).titleFont(), Font::named("PingFang-SC-Regular", JOVToolClass::sizeWithPX(42)));

    // The selected title again, while the pager sits between pages: nothing moves.
    game->pager()->setContentOffset({ 400, 0 });
    ASSERT_TRUE(ui.tap(titleButton(1)));
    EXPECT_EQ(game->pager()->contentOffset(), Point(400, 0));
    EXPECT_EQ(game->selectedTitleButton(), &titleButton(1));
}

TEST_F(JOVTabGameVCTest, APagerRestingPastEitherEndSelectsThePageAtThatEnd)
{
    JOVLoginInfoTools::savekGameGetModel({ { "category_show", "1" }, { "server_show", "1" } });
    settled();
    boot();
    ui.pump();
    struct Case {
        double offset;
        std::size_t title;
    };
    // Four pages (the feed, 分类, 开服, 礼包); a bouncing pager may rest beyond its content for a moment.
    const Case cases[] = { { -30, 0 }, { -400, 0 }, { -2000, 0 }, { 750, 2 }, { 1125, 3 }, { 1600, 3 }, { 375 * 40, 3 }, { 375, 1 } };
    for (const bool bounces : { true, false }) {
        game->pager()->setBounces(bounces);
        for (const auto& each : cases) {
            // Moves the selection to a title other than the expected one first, so a handler that
            // did nothing could not pass.
            ASSERT_TRUE(ui.tap(titleButton(each.title == 0 ? 1 : 0)));
            game->pager()->setContentOffset({ each.offset, 0 });
            // Called directly, since setting the offset by hand does not go through a real swipe
            // that comes to rest.
            game->scrollViewDidEndDecelerating();
            EXPECT_EQ(game->selectedTitleButton(), &titleButton(each.title)) << each.offset << (bounces ? " bouncing" : "");
        }
    }
}

// The first boot has no switch record, so the strip has no 开服 and the notice must leave the feed
// selected. The second has it at index 2, hence the offset of 750.
TEST_F(JOVTabGameVCTest, TheOpenServerNoticeJumpsOnlyWhenThatPageExists)
{
    boot();
    NotificationCenter::current().post("kTabBarControllerSelectedIndex");
    EXPECT_EQ(game->selectedTitleButton(), game->firstTitleButton());

    JOVLoginInfoTools::savekGameGetModel({ { "category_show", "1" }, { "server_show", "1" } });
    boot();
    NotificationCenter::current().post("kTabBarControllerSelectedIndex");
    EXPECT_EQ(game->selectedTitleButton()->currentTitle(), "开服");
    EXPECT_DOUBLE_EQ(game->pager()->contentOffset().x, 2 * 375);
}

TEST_F(JOVTabGameVCTest, TheSearchBoxOpensTheSearch)
{
    boot();
    ASSERT_TRUE(ui.tapText("搜索你想要的游戏"));
    EXPECT_NE(dynamic_cast<JOVSearchBaseVC*>(ui.topScreen()), nullptr);
    EXPECT_TRUE(game->navigationController()->lastTransitionAnimated());
}

// Consent is not settled here and version 1.2.1 is due, so both prompts are wanted. They must come
// one after the other, the update only once the consent is answered.
TEST_F(JOVTabGameVCTest, OneSecondAfterABuildWithoutConsentTheConsentThenTheUpdate)
{
    JOVLoginInfoTools::saveIndexAppInfo({ { "ios_version", "1.2.1" } });
    boot();
    // 0.99 and then 0.01 seconds pin the delay to one second from both sides.
    ui.advance(0.99);
    EXPECT_EQ(ui.find<JOVAgreeTipsView>(), nullptr);
    ui.advance(0.01);
    ASSERT_NE(ui.find<JOVAgreeTipsView>(), nullptr);
    EXPECT_EQ(ui.find<JOVBaseUploadView>(), nullptr);
    ASSERT_TRUE(ui.tapText("同意"));
    EXPECT_EQ(ui.find<JOVAgreeTipsView>(), nullptr);
    EXPECT_NE(ui.find<JOVBaseUploadView>(), nullptr);
}

TEST_F(JOVTabGameVCTest, ANewBuildShowsTheConsentEvenWhenAgreedBefore)
{
    JOVLoginInfoTools::saveUserAgreeTipsStatus("1");
    boot();
    ui.advance(1);
    EXPECT_NE(ui.find<JOVAgreeTipsView>(), nullptr);
}

TEST_F(JOVTabGameVCTest, WithConsentSettledTheUpdateShowsDirectlyWhenDueAndNothingOtherwise)
{
    settled();
    JOVLoginInfoTools::saveIndexAppInfo({ { "ios_version", "1.2.0" } });
    boot();
    ui.advance(1);
    EXPECT_EQ(ui.find<JOVAgreeTipsView>(), nullptr);
    EXPECT_EQ(ui.find<JOVBaseUploadView>(), nullptr);

    // The consent settled above is still stored, so this boot differs from the first only in the
    // version offered. "1.3" has fewer parts than 1.2.0 and still counts as newer.
    JOVLoginInfoTools::saveIndexAppInfo({ { "ios_version", "1.3" } });
    boot();
    ui.advance(1);
    EXPECT_EQ(ui.find<JOVAgreeTipsView>(), nullptr);
    EXPECT_NE(ui.find<JOVBaseUploadView>(), nullptr);
}

TEST_F(JOVTabGameVCTest, QuittingFromTheConsentLeavesTheStatusAsItWas)
{
    std::vector<int> exits;
    // The handler records the code, so the test can go on after the quit button and launch again.
    platform::core::Application::current().setTerminateHandler([&](int code) { exits.push_back(code); });
    for (const bool agreedBefore : { true, false }) {
        SCOPED_TRACE(agreedBefore ? "agreed in an earlier build" : "never agreed");
        // Both keys are removed so that each pass starts as an unseen build. The pass before has
        // left its own state in the store.
        platform::core::UserDefaults::current().removeObjectForKey("kJOVNewFeatureVersionKey");
        platform::core::UserDefaults::current().removeObjectForKey("kJOVUserAgreeTipsStatus");
        if (agreedBefore)
            JOVLoginInfoTools::saveUserAgreeTipsStatus("1");
        boot();
        ui.advance(1);
        ASSERT_TRUE(ui.tapText("不同意"));
        ASSERT_TRUE(ui.tapText("仍不同意"));
        ASSERT_TRUE(ui.tapText("退出应用"));
        // `exits` collects over both passes: one entry after the first, two after the second.
        EXPECT_EQ(exits.size(), agreedBefore ? 1u : 2u);
        EXPECT_EQ(JOVLoginInfoTools::getUserAgreeTipsStatus().isPresent(), agreedBefore);

        // The next launch of the same build asks again only when the user never agreed.
        boot();
        ui.advance(1);
        EXPECT_EQ(ui.find<JOVAgreeTipsView>() != nullptr, !agreedBefore);
    }
}
