/*
 * Shows the dialog that asks before expired gifts are deleted, and checks its two wordings, its
 * two buttons and that taps elsewhere leave it open. showDialog() adds an action to the confirm
 * button as a caller would, and that action counts in confirmed, so a test can tell closing from
 * confirming.
 */
#include "gift/JOVDeleGiftTipsView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "tests/gift/GiftScreenTest.h"

using namespace platform::ui;
using namespace gift_test;

namespace {

class DeleGiftTipsViewTest : public GiftScreenTest {
protected:
    // As my gifts shows it: the caller's action on "确认", the dialog on the key window.
    std::shared_ptr<JOVDeleGiftTipsView> showDialog(bool all)
    {
        auto dialog = JOVDeleGiftTipsView::initWithDeleType(all);
        dialog->deleBtn->addAction([this] { ++confirmed; });
        ui.window().addSubview(dialog);
        ui.pump();
        return dialog;
    }

    int confirmed { 0 };
};

} // namespace

TEST_F(DeleGiftTipsViewTest, AsksAboutOneGiftOrAllOfThem)
{
    auto one = showDialog(false);
    EXPECT_FALSE(one->isDeleAll());
    EXPECT_NE(ui.findText("确认删除过期礼包？"), nullptr);
    EXPECT_EQ(ui.findText("确认清空所有过期礼包？"), nullptr);
    EXPECT_EQ(one->deleBtn->currentTitle(), "确认");
    EXPECT_EQ(one->frame(), ui.window().bounds());
    EXPECT_EQ(one->backgroundColor(), JOVToolClass::getColorWithHexString("#000000", 0.6));
    ui.screenshotNamed("delete-one-expired-gift");
    // The first dialog has to go before the second is shown, or its text would still be found
    // below.
    one->removeFromSuperview();

    auto all = showDialog(true);
    EXPECT_TRUE(all->isDeleAll());
    EXPECT_NE(ui.findText("确认清空所有过期礼包？"), nullptr);
    EXPECT_EQ(ui.findText("确认删除过期礼包？"), nullptr);
}

TEST_F(DeleGiftTipsViewTest, ConfirmClosesAndRunsTheCallersActionOnceCancelOnlyCloses)
{
    auto dialog = showDialog(false);
    ASSERT_TRUE(ui.tapText("取消"));
    EXPECT_EQ(dialog->window(), nullptr);
    EXPECT_EQ(confirmed, 0);

    dialog = showDialog(false);
    std::weak_ptr<JOVDeleGiftTipsView> gone = dialog;
    // Drops the test's own pointer, leaving the window as the owner. The weak pointer then shows
    // that closing frees the dialog.
    dialog.reset();
    ASSERT_TRUE(ui.tapText("确认"));
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(gone.expired()) << "only its superview kept it";
    EXPECT_EQ(ui.findText("确认删除过期礼包？"), nullptr);
}

TEST_F(DeleGiftTipsViewTest, TheDimmedAreaAndTheCardDoNothing)
{
    auto dialog = showDialog(true);
    const Rect card = ui.findText("确认清空所有过期礼包？")->superview()->frameInWindow();
    // The first two points lie on the dimmed area. The third is 3 points inside the card's corner,
    // clear of its text and buttons.
    for (const Point point : { Point { 20, 100 }, Point { 187, 780 }, Point { card.x() + 3, card.y() + 3 } }) {
        ui.window().sendTap(point);
        ui.pump();
    }
    EXPECT_NE(dialog->window(), nullptr);
    EXPECT_EQ(confirmed, 0);
}
