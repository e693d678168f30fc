/*
 * Shows the pop-up for a claimed gift code over the key window and checks its look, its three ways
 * out and what it keeps from the screen below. A copy that succeeds, "关闭" and the line about my
 * gifts each take it off the window; a refused copy leaves it up. Tests build it through
 * showPopUp() and then tap by text or by point. Requests to "user/gift" tell whether the my-gifts
 * screen was opened.
 */
#include "foundation/store/JOVLoginInfoTools.h"
#include "gift/JOVMyGiftVC.h"
#include "gift/JOVReceiveSucView.h"
#include "platform/core/Application.h"
#include "platform/core/Pasteboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "tests/gift/GiftScreenTest.h"

using namespace platform::ui;
using namespace gift_test;
using platform::core::Pasteboard;
using platform::testing::FakeReply;

namespace {

class ReceiveSucViewTest : public GiftScreenTest {
protected:
    // A claim's pop-up shows only to a login.
    ReceiveSucViewTest()
    {
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk1" }, { "user_id", "10001" } });
        ui.pump();
        // Serves the my-gifts screen, which one of the tests opens from the pop-up.
        env.server().route("user/gift", FakeReply::json(userGifts({}, {})));
    }

    // As a claiming screen shows it: on the key window, above the bars.
    std::shared_ptr<JOVReceiveSucView> showPopUp(const std::string& code = "JXFY-2APV-8CSC")
    {
        // The caller's pointer keeps the view alive after it has left the window, so isShown() can
        // still be asked about a closed pop-up.
        auto popUp = JOVReceiveSucView::initWithGiftNovice(code);
        ui.window().addSubview(popUp);
        ui.pump();
        return popUp;
    }

    // Closing takes the view out of its window, so having a window is what counts as shown.
    bool isShown(const JOVReceiveSucView& popUp) { return popUp.window() != nullptr; }
};

} // namespace

TEST_F(ReceiveSucViewTest, ShowsTheCodeExactlyOverTheWholeScreen)
{
    auto popUp = showPopUp();
    EXPECT_EQ(popUp->frame(), ui.window().bounds());
    EXPECT_EQ(popUp->backgroundColor(), JOVToolClass::getColorWithHexString("#333333", 0.4));
    EXPECT_EQ(popUp->noviceStr(), Text("JXFY-2APV-8CSC"));
    auto* code = dynamic_cast<Label*>(ui.findText("激活码 :JXFY-2APV-8CSC"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->numberOfLines(), 1);
    for (const char* shown : { "领取成功！", "系统已为您保存至[我的礼包]", "复制", "关闭" })
        EXPECT_NE(ui.findText(shown, popUp.get()), nullptr) << shown;
    // The whole line is one button with a two-coloured title, so the blue part is a matter of
    // looks and not a separate target.
    auto* line = dynamic_cast<Button*>(ui.findText("系统已为您保存至[我的礼包]"));
    ASSERT_NE(line, nullptr);
    const auto styled = line->currentAttributedTitle();
    ASSERT_TRUE(styled.has_value());
    EXPECT_EQ(styled->attributesAt(0).color, JOVToolClass::getColorWithHexString("#666666", 1));
    // "系统已为您保存至" is eight UTF-16 units; "[我的礼包]" is blue.
    EXPECT_EQ(styled->attributesAt(8).color, JOVToolClass::getColorWithHexString("#2089FE", 1));
    ui.screenshotNamed("claim-success-pop-up");
}

TEST_F(ReceiveSucViewTest, ACopyThatReachesThePasteboardClosesThePopUpWhileTheToastStays)
{
    auto popUp = showPopUp();
    ASSERT_TRUE(ui.tapText("复制"));
    EXPECT_EQ(Pasteboard::current().string(), "JXFY-2APV-8CSC");
    EXPECT_FALSE(isShown(*popUp));
    // The toast is still there with the pop-up gone, so it must not be placed inside the pop-up.
    EXPECT_EQ(toast(), "已复制");
    ui.advance(1.0);
    EXPECT_EQ(toast(), "");
}

TEST_F(ReceiveSucViewTest, ACopyThePasteboardRefusesSaysSoAndKeepsThePopUpForAnotherTry)
{
    // A known older text makes a refused write visible: it has to survive the tap.
    Pasteboard::current().setString("an older text");
    Pasteboard::current().setFailsWrites(true);
    auto popUp = showPopUp();
    ASSERT_TRUE(ui.tapText("复制"));
    EXPECT_EQ(toast(), "复制失败");
    EXPECT_TRUE(isShown(*popUp));
    EXPECT_EQ(Pasteboard::current().string(), "an older text");

    Pasteboard::current().setFailsWrites(false);
    // Waits until the failure toast is over, so the next toast read belongs to the second try.
    ui.advance(1.0);
    ASSERT_TRUE(ui.tapText("复制"));
    EXPECT_EQ(toast(), "已复制");
    EXPECT_FALSE(isShown(*popUp));
}

TEST_F(ReceiveSucViewTest, TheDimmedAreaAndTheCardDoNothingAndNothingUnderneathIsReached)
{
    int tapsBelow = 0;
    auto below = View::make<Button>(Rect { 0, 0, 375, 812 });
    // Fills the 375 by 812 screen under the pop-up, so a tap that falls through anywhere would be
    // counted.
    below->addAction([&] { ++tapsBelow; });
    firstTab->topViewController()->view()->addSubview(below);
    auto popUp = showPopUp();

    const Rect card = ui.findText("领取成功！")->superview()->frameInWindow();
    // Two points on the dimmed area, near the top and the bottom, then two on the card: just
    // inside its corner and in the middle at 45% of its height, which is 135 down for a card 300
    // high.
    for (const Point point : { Point { 10, 60 }, Point { 187, 790 }, Point { card.x() + 4, card.y() + 4 },
             Point { card.midX(), card.y() + card.height() * 0.45 } }) {
        ui.window().sendTap(point);
        ui.pump();
    }
    EXPECT_TRUE(isShown(*popUp));
    EXPECT_EQ(tapsBelow, 0);

    ASSERT_TRUE(ui.tapText("关闭"));
    EXPECT_FALSE(isShown(*popUp));
    EXPECT_EQ(toast(), "");
    // "关闭" just closes: no toast, and no my-gifts screen that would load its lists.
    EXPECT_EQ(requestsTo("user/gift"), 0u);
}

TEST_F(ReceiveSucViewTest, MyGiftsOpensAboveAPushedScreenOnTheSelectedTabWhereverTheLineIsTapped)
{
    // The second tab is selected and already has a pushed screen, so opening on the first tab or
    // replacing the opener would both show.
    tabs->setSelectedIndex(1);
    auto opener = std::make_shared<JOVBaseViewController>();
    secondTab->pushViewController(opener, false);
    ui.pump();
    auto popUp = showPopUp();

    // The line's left end, away from "[我的礼包]".
    const Rect line = ui.findText("系统已为您保存至[我的礼包]")->frameInWindow();
    ui.window().sendTap({ line.x() + 2, line.midY() });
    ui.advance(1);

    EXPECT_FALSE(isShown(*popUp));
    // Root, opener and my gifts make three; the first tab keeps its root alone.
    ASSERT_EQ(secondTab->viewControllers().size(), 3u);
    EXPECT_EQ(secondTab->viewControllers()[1], opener);
    EXPECT_NE(dynamic_cast<JOVMyGiftVC*>(secondTab->topViewController()), nullptr);
    EXPECT_EQ(firstTab->viewControllers().size(), 1u);
    EXPECT_EQ(requestsTo("user/gift"), 2u);
}
