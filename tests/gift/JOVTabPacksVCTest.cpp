/*
 * Drives the pack screen through the app's first tab and checks its bar, its mode buttons and when
 * it asks for the list again. A test stores the kind of game, and sometimes a mode, before the
 * screen is built, then taps controls or posts notices and counts what follows. List requests are
 * counted at the fake server and mode changes in the notification history, so a reload or a notice
 * sent twice fails as surely as a missing one.
 */
#include "foundation/ui/DesignUnits.h"
#include "gift/JOVGiftDetailVC.h"
#include "gift/JOVTabPacksVC.h"
#include "home/JOVSearchBaseVC.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "tests/gift/GiftListTest.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using namespace gift_test;
using platform::core::NotificationCenter;
using ::testing::Contains;

namespace {

// The screen on the first tab's stack. (It is pushed rather than made the root: the tab bar keeps the
// tab item of the root it was built with.)
class TabPacksVCTest : public GiftListTest {
protected:
    // The answer is set before a test opens the screen, because opening it already asks for the
    // list. With one game and one pack, the pack is at section 0, row 0.
    TabPacksVCTest()
    {
        answerList(packList(nlohmann::json::array({ group("剑侠风云", nlohmann::json::array({ pack("5010", "周末狂欢礼包") })) })));
    }

    // The stored values must be in place before the screen is constructed. A null modelStatus
    // stores no mode, which differs from storing one of the two. The pump lets the first list
    // reply arrive before the test goes on.
    JOVTabPacksVC& open(const char* model, const char* modelStatus = nullptr)
    {
        JOVLoginInfoTools::savekGameGetModel({ { "model", model } });
        if (modelStatus)
            JOVLoginInfoTools::saveAPPBaseModelStatus(modelStatus);
        screen = std::make_shared<JOVTabPacksVC>();
        firstTab->pushViewController(screen, false);
        ui.pump();
        return *screen;
    }

    std::size_t listRequests() { return requestsTo(GiftPackListView::listPath); }

    // Counts the whole history, including notices a test posts itself.
    std::size_t modeChanges()
    {
        std::size_t count = 0;
        for (const auto& notice : NotificationCenter::current().history())
            count += notice.name == JOVLoginInfoTools::kCenterModelInfoChange;
        return count;
    }

    // Dereferences the lookup, so it needs a tag that is on screen; a test for a missing button
    // calls findTag directly.
    Button& modeButton(int tag) { return dynamic_cast<Button&>(*ui.findTag(tag)); }

    std::shared_ptr<JOVTabPacksVC> screen;
};

} // namespace

TEST_F(TabPacksVCTest, BothKindsOfGameShowTheModeButtonsAndTheSearchBoxInTheBar)
{
    auto& packs = open("3", "2");
    EXPECT_TRUE(packs.bTitleLab->isHidden());
    EXPECT_TRUE(packs.lineView->isHidden());
    ASSERT_EQ(packs.modeButtons().buttons().size(), 2u);
    // Compares addresses: the stored "2" must select this very button.
    EXPECT_EQ(packs.topSelectedBtn(), &modeButton(ContentModeButtons::h5ModeTag));
    EXPECT_FALSE(modeButton(ContentModeButtons::mobileModeTag).isSelected());
    auto* box = ui.findText("搜索你想要的游戏");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ui.findImage("information_btn_seach"), nullptr);
    EXPECT_THAT(ui.visibleTexts(), Contains("周末狂欢礼包"));
    EXPECT_EQ(listRequests(), 1u);
    ui.screenshotNamed("gift-screen-modes");

    // "sy": selected, stored, told once, and the list asked again once.
    ASSERT_TRUE(ui.tap(modeButton(ContentModeButtons::mobileModeTag)));
    EXPECT_EQ(packs.topSelectedBtn(), &modeButton(ContentModeButtons::mobileModeTag));
    EXPECT_FALSE(modeButton(ContentModeButtons::h5ModeTag).isSelected());
    EXPECT_EQ(JOVLoginInfoTools::getAPPBaseModelStatus(), Text("1"));
    EXPECT_EQ(modeChanges(), 1u);
    EXPECT_EQ(listRequests(), 2u);

    // The selected button again: nothing.
    ASSERT_TRUE(ui.tap(modeButton(ContentModeButtons::mobileModeTag)));
    EXPECT_EQ(modeChanges(), 1u);
    EXPECT_EQ(listRequests(), 2u);

    ASSERT_TRUE(ui.tapText("搜索你想要的游戏"));
    EXPECT_EQ(ui.topScreen()->className(), "JOVSearchBaseVC");
}

TEST_F(TabPacksVCTest, WithoutAStoredModeNeitherButtonIsSelectedUntilAModeChangeArrives)
{
    auto& packs = open("3");
    EXPECT_EQ(packs.topSelectedBtn(), nullptr);
    JOVLoginInfoTools::saveAPPBaseModelStatus("2");
    // The save above posts nothing by itself, so this post accounts for the single mode change
    // counted below.
    NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
    ui.pump();
    EXPECT_EQ(packs.topSelectedBtn(), &modeButton(ContentModeButtons::h5ModeTag));
    EXPECT_EQ(JOVLoginInfoTools::getAPPBaseModelStatus(), Text("2"));
    EXPECT_EQ(modeChanges(), 1u) << "selecting it posts nothing more";
}

TEST_F(TabPacksVCTest, OneKindOfGameShowsTheTitleAndTheSearchIconAndAModeChangeOnlyReloads)
{
    auto& packs = open("1", "1");
    EXPECT_FALSE(packs.bTitleLab->isHidden());
    EXPECT_EQ(packs.bTitleLab->text(), "礼包");
    EXPECT_EQ(ui.findTag(ContentModeButtons::mobileModeTag), nullptr);
    // The cast also proves that the image found belongs to a button and can be tapped.
    auto* search = dynamic_cast<Button*>(ui.findImage("information_btn_seach"));
    ASSERT_NE(search, nullptr);
    EXPECT_NEAR(search->frameInWindow().maxX(), 375, 0.01);
    EXPECT_NEAR(search->frame().width(), design::w(120), 1e-9);
    ui.screenshotNamed("gift-screen-title");

    NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
    ui.pump();
    EXPECT_EQ(listRequests(), 2u);
    EXPECT_EQ(packs.topSelectedBtn(), nullptr);

    ASSERT_TRUE(ui.tap(*search));
    EXPECT_EQ(ui.topScreen()->className(), "JOVSearchBaseVC");
    EXPECT_TRUE(firstTab->lastTransitionAnimated());
}

TEST_F(TabPacksVCTest, EverySaveOfTheUserRecordReloadsTheList)
{
    logIn("tk1");
    open("1");
    const auto before = listRequests();
    JOVLoginInfoTools::saveUserInfo({ { "vip_level", "1" } });
    JOVLoginInfoTools::saveUserInfo({ { "vip_level", "1" } });
    ui.pump();
    // Both saves count although token and record are the same: starting from 1 request, the total
    // is 3.
    EXPECT_EQ(listRequests(), before + 2);

    // A log-out takes the rows of the login that went at once.
    JOVLoginInfoTools::removeLoginInfo();
    // Checked without a pump: the request must leave during the log-out itself.
    EXPECT_EQ(listRequests(), before + 3);
    EXPECT_EQ(env.server().lastRequestTo(GiftPackListView::listPath)->field("token"), "");
}

TEST_F(TabPacksVCTest, PacksAndTheLoginOpenOnTheScreensOwnStack)
{
    auto& packs = open("1");
    EXPECT_NEAR(packs.listView()->frame().height(), 812 - 88 - 44 - design::h(130), 1e-9);
    ASSERT_TRUE(ui.tap(buttonAt(*packs.listView(), 0, 0)));
    EXPECT_EQ(firstTab->topViewController()->className(), "JOVLoginVC");
    // Nobody is logged in, so the claim button led to the login, which has to go before the row
    // beneath can be tapped.
    firstTab->popViewController(false);
    ui.pump();

    ASSERT_TRUE(ui.tapText("周末狂欢礼包"));
    auto* detail = dynamic_cast<JOVGiftDetailVC*>(firstTab->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->gift_id(), "5010");
    const auto before = listRequests();
    // Runs the detail page's callback by hand while that page still covers the list; the reload
    // must not wait for a return.
    detail->block()();
    ui.pump();
    EXPECT_EQ(listRequests(), before + 1);
}
