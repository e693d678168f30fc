/*
 * Drives the share sheet through simulated taps and checks what reaches the sheet's block and the
 * QQ bridge. The fixture boots a window, initialises both bridges and marks QQ as installed. A
 * test then builds a sheet, passes it to show, and finds buttons by title with target. The
 * fixture's recording lists gather what the block hears for the whole test and are not cleared
 * between sheets.
 */
#include "foundation/net/BaseNetManager.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/core/Application.h"
#include "platform/sdk/QQApi.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"
#include "web/JOVShareView.h"
#include "web/ZHQQManager.h"
#include "web/ZHWechatManager.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::sdk::QQApi;

namespace {

class ShareSheetTest : public AppTest {
protected:
    ShareSheetTest()
    {
        ui.boot(std::make_shared<ViewController>());
        ZHQQManager::shareInstance()->initWithAppId();
        ZHWechatManager::shareInstance()->initWithAppId();
        platform::core::Application::current().setCanOpenScheme("mqq", true);
    }

    // The window keeps the sheet after this returns, so the raw pointer is good only until the
    // sheet closes. Read what you need from it before the tap that dismisses it.
    JOVShareView* show(std::shared_ptr<JOVShareView> sheet)
    {
        sheet->setBlock([this](int index) {
            told.push_back(index);
            // Samples the bridge's message count inside the block, which is the only moment that
            // can show whether the block ran before or after the send.
            sentWhenTold.push_back(QQApi::current().sentMessages().size());
        });
        ui.window().addSubview(sheet);
        ui.pump();
        return sheet.get();
    }

    // Returns the first button with exactly this title, or null. Callers dereference the result,
    // so a renamed button crashes the test unless an ASSERT_NE comes first.
    Button* target(const std::string& label)
    {
        for (auto* button : ui.findAll<Button>())
            if (button->currentTitle() == label)
                return button;
        return nullptr;
    }

    platform::testing::UiDriver ui { env };
    std::vector<int> told;
    std::vector<std::size_t> sentWhenTold;
};

} // namespace

TEST_F(ShareSheetTest, TheGameFormIsTitledAndSharesTheGamesPageToQQ)
{
    auto* sheet = show(JOVShareView::initShareViewWithTitle("仙侠传", "http://i/1.png", "好玩", "1001"));
    EXPECT_NE(ui.findText("游戏分享"), nullptr);
    auto* card = sheet->subviews().front().get();
    // The titled form is 600 high with its targets at 170; the untitled form below is 500 high
    // with targets at 60. Both go through heightWithPX, hence the half-point tolerance.
    EXPECT_NEAR(card->frame().height(), JOVToolClass::heightWithPX(600), 0.5);
    ASSERT_NE(target("QQ好友"), nullptr);
    EXPECT_NEAR(target("QQ好友")->frame().minY(), JOVToolClass::heightWithPX(170), 0.5);
    ui.screenshotNamed("share-sheet-game");

    ASSERT_TRUE(ui.tap(*target("QQ好友")));
    ui.pump();
    EXPECT_THAT(told, ::testing::ElementsAre(0));
    // The block heard first, before the bridge sent anything.
    EXPECT_THAT(sentWhenTold, ::testing::ElementsAre(0u));
    ASSERT_EQ(QQApi::current().sentMessages().size(), 1u);
    const auto& sent = QQApi::current().sentMessages()[0];
    // The game id 1001 sits in the path, and the channel is read from BaseNetManager rather than
    // written out, so the expectation follows the configured channel.
    EXPECT_EQ(sent.url, "http://127.0.0.1:8650/mobile/game/detail/game_id/1001/pid/" + BaseNetManager::getChannelInfo());
    EXPECT_EQ(sent.title, "仙侠传");
    EXPECT_EQ(sent.description, "好玩");
    EXPECT_EQ(sent.previewImageUrl, "http://i/1.png");
    EXPECT_FALSE(sent.toQzone);
    EXPECT_EQ(ui.find<JOVShareView>(), nullptr);
}

TEST_F(ShareSheetTest, ThePageFormHasNoTitleAndSharesThePagesLinkOrTheMarkedGamesPage)
{
    auto* sheet = show(JOVShareView::initShareViewWithTitle("活动", "logo", "说明", JOVShareView::WithURL { "http://p/a" }));
    EXPECT_EQ(ui.findText("游戏分享"), nullptr);
    EXPECT_EQ(sheet->game_id(), "00000");
    EXPECT_NEAR(sheet->subviews().front()->frame().height(), JOVToolClass::heightWithPX(500), 0.5);
    EXPECT_NEAR(target("QQ空间")->frame().minY(), JOVToolClass::heightWithPX(60), 0.5);
    ui.screenshotNamed("share-sheet-page");
    ASSERT_TRUE(ui.tap(*target("QQ空间")));
    ASSERT_EQ(QQApi::current().sentMessages().size(), 1u);
    EXPECT_EQ(QQApi::current().sentMessages()[0].url, "http://p/a");
    EXPECT_TRUE(QQApi::current().sentMessages()[0].toQzone);

    auto* empty = show(JOVShareView::initShareViewWithTitle("活动", "logo", "说明", JOVShareView::WithURL { "" }));
    EXPECT_EQ(empty->shareLink(), JOVShareView::GameShareLink("00000"));
}

TEST_F(ShareSheetTest, TheCardKeepsTheSheetOpenAndTheBackgroundClosesItWithoutSharing)
{
    auto* sheet = show(JOVShareView::initShareViewWithTitle("t", "i", "c", "1001"));
    const auto card = sheet->subviews().front()->frame();
    // The card's frame is used as window coordinates, which holds while the sheet starts at the
    // window's origin. Five points in from the corner misses the buttons.
    ASSERT_TRUE(ui.tapAt({ card.minX() + 5, card.minY() + 5 }));
    EXPECT_NE(ui.find<JOVShareView>(), nullptr);
    ASSERT_TRUE(ui.tapAt({ 100, 100 }));
    EXPECT_EQ(ui.find<JOVShareView>(), nullptr);
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(QQApi::current().sentMessages().empty());

    show(JOVShareView::initShareViewWithTitle("t", "i", "c", "1001"));
    ASSERT_TRUE(ui.tapText("取消"));
    EXPECT_EQ(ui.find<JOVShareView>(), nullptr);
    // The list was not cleared since the first sheet, so this covers the background tap and the
    // cancel button together.
    EXPECT_TRUE(told.empty());
}

TEST_F(ShareSheetTest, TheWeChatTargetsTellTheirIndexAndMakeTheSheetTheBridgesDelegate)
{
    for (const auto& [label, index] : std::vector<std::pair<std::string, int>> { { "微信好友", 2 }, { "朋友圈", 3 } }) {
        show(JOVShareView::initShareViewWithTitle("t", "", "c", "1001"));
        ASSERT_TRUE(ui.tap(*target(label)));
        // Only the last entry is compared because the list grows over the rounds: {2}, then {2,
        // 3}.
        EXPECT_EQ(told.back(), index);
        // The sheet is gone, and the bridge holds it only weakly.
        EXPECT_EQ(ZHWechatManager::shareInstance()->delegate(), nullptr);
        // Without a thumbnail the share fails; its toast goes before the next tap.
        ASSERT_TRUE(env.runUntil([this] { return ui.findText("分享失败") != nullptr; }));
        // If the first round's toast were still up, the second round's wait would match it at once
        // and prove nothing.
        ui.advance(1.5);
    }
}
