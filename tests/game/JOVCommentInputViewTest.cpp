/*
 * Drives the comment input bar with a simulated keyboard, clock and touches. The fixture puts a
 * bar into the key window with a handler that records the text handed over, then either accepts it
 * at once or parks the answer callback, so that a test picks the outcome and its moment. Tests
 * type and tap through `ui` and move its clock on, because a closing bar leaves the window only
 * when its animation time has passed. Whether a bar is gone is read from a weak pointer taken
 * while it was open, since the reference from openBar() does not keep it alive.
 */
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "game/JOVCommentInputView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/game/CommentFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace platform::ui;
using design::h;

namespace {

class CommentInputTest : public CommentTest {
protected:
    // The window's hold on its subview keeps the bar alive once the local pointer is gone, so the
    // returned reference must not be used after the bar has closed.
    JOVCommentInputView& openBar(const std::string& placeholder = "回复lily")
    {
        auto bar = JOVCommentInputView::initWithFrame({}, placeholder);
        // The text is recorded before any answer is given, so `handed` also counts a text that is
        // still waiting for its outcome. `answersAtOnce` is read at each handover, not when the
        // bar opens.
        bar->setBlock([this](const std::string& text, JOVCommentInputView::Done done) {
            handed.push_back(text);
            if (answersAtOnce)
                done(JOVCommentInputView::Outcome::accepted);
            else
                pending = std::move(done);
        });
        platform::core::Application::current().keyWindow()->addSubview(bar);
        // The keyboard's rise is run to its end and layout is forced, because tests read frames as
        // soon as this returns.
        ui.pump();
        ui.advance(Keyboard::animationDuration);
        bar->layoutIfNeeded();
        return *bar;
    }

    // What a paste does: the whole text in one change.
    void paste(JOVCommentInputView& bar, const std::string& text)
    {
        bar.textView->insertText(text);
        ui.pump();
    }

    std::vector<std::string> handed;
    // Whether the opener takes each text at once; otherwise the answer waits in `pending`.
    bool answersAtOnce { true };
    // Tests take this out with std::exchange, which empties it before the call, so an answered
    // callback cannot be mistaken for that of a later handover.
    JOVCommentInputView::Done pending;
};

} // namespace

TEST_F(CommentInputTest, TheBarRidesOnTheKeyboardWithItsPlaceholderAndAnEmptyCount)
{
    auto& bar = openBar();
    ASSERT_TRUE(bar.textView->isFirstResponder());
    EXPECT_EQ(bar.placeholderLab->text(), "回复lily");
    EXPECT_FALSE(bar.placeholderLab->isHidden());
    EXPECT_EQ(bar.countLab->text(), "0/500");
    EXPECT_EQ(bar.maxCount(), 500);
    const Rect screen = ui.window().bounds();
    const Rect keyboard = Keyboard::frameIn(ui.window());
    // The panel is h(360) tall and stands directly on the keyboard, so its top is the screen
    // height less the keyboard's height less h(360).
    EXPECT_DOUBLE_EQ(bar.inputView->frame().y(), screen.height() - keyboard.height() - h(360));
    EXPECT_DOUBLE_EQ(bar.inputView->frame().maxY(), keyboard.y());
    EXPECT_EQ(bar.backgroundColor(), design::hex("#000000").withAlpha(0.3));
    ASSERT_TRUE(ui.type(*bar.textView, "这个游戏太好玩了"));
    ui.screenshotNamed("comment-input-bar");
}

TEST_F(CommentInputTest, FewerThanTenUnitsToastAndStayTenAreHandedOverAndTheBarGoesDown)
{
    auto& bar = openBar();
    std::weak_ptr<View> weak = bar.shared_from_this();
    // Nine characters are nine units but 27 bytes in UTF-8: a minimum checked in bytes would let
    // this text through.
    ASSERT_TRUE(ui.type(*bar.textView, "一二三四五六七八九"));
    ASSERT_TRUE(ui.tap(*bar.sendButton));
    EXPECT_EQ(toastText(), "评论字数不可少于10个");
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(bar.textView->text(), "一二三四五六七八九");
    EXPECT_TRUE(bar.textView->isFirstResponder());
    ui.advance(JOVBaseTipsView::lifetime);

    // Only the tenth character is typed here. The handover of all ten shows that the refused nine
    // were still in the field.
    ASSERT_TRUE(ui.type(*bar.textView, "十"));
    ASSERT_TRUE(ui.tap(*bar.sendButton));
    EXPECT_EQ(handed, (std::vector<std::string> { "一二三四五六七八九十" }));
    EXPECT_FALSE(bar.textView->isFirstResponder());
    // The frame holds its end value below the screen as soon as closing starts, while the view
    // itself stays until the clock has moved.
    EXPECT_EQ(bar.inputView->frame().y(), ui.window().bounds().height());
    // The bar goes down with the keyboard's own time, then is gone with its handler and observers.
    ui.advance(Keyboard::animationDuration);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(inputBar(), nullptr);
}

TEST_F(CommentInputTest, BlanksCountAndTheTextIsHandedOverUntrimmed)
{
    auto& bar = openBar();
    ASSERT_TRUE(ui.type(*bar.textView, "          "));
    ASSERT_TRUE(ui.tap(*bar.sendButton));
    EXPECT_EQ(handed, (std::vector<std::string> { "          " }));

    auto& second = openBar();
    // Two blanks, eight characters and two blanks make twelve units. Trimmed, the text would be
    // eight and fall under the minimum of ten.
    ASSERT_TRUE(ui.type(*second.textView, "  好玩好玩好玩好玩  "));
    ASSERT_TRUE(ui.tap(*second.sendButton));
    EXPECT_EQ(handed.back(), "  好玩好玩好玩好玩  ");
}

TEST_F(CommentInputTest, TheTextStopsAtFiveHundredUnitsWithoutSplittingACharacter)
{
    auto& bar = openBar();
    paste(bar, std::string(600, 'a'));
    EXPECT_EQ(bar.textView->text(), std::string(500, 'a'));
    EXPECT_EQ(bar.countLab->text(), "500/500");
    // At the limit a further character is dropped; it does not push out or replace one already
    // there.
    ASSERT_TRUE(ui.type(*bar.textView, "b"));
    EXPECT_EQ(bar.textView->text(), std::string(500, 'a'));

    // An emoji is two units: it counts two, and where only one is left it stays out whole.
    while (!bar.textView->text().empty())
        bar.textView->deleteBackward();
    ui.pump();
    EXPECT_EQ(bar.countLab->text(), "0/500");
    EXPECT_FALSE(bar.placeholderLab->isHidden());
    ASSERT_TRUE(ui.type(*bar.textView, "😀"));
    EXPECT_EQ(bar.countLab->text(), "2/500");
    EXPECT_TRUE(bar.placeholderLab->isHidden());
    // The field holds 2 units and the paste brings 497 + 2, which makes 501. The emoji does not
    // fit in the one unit left, so the count stops at 499 and not at 500.
    paste(bar, std::string(497, 'a') + "😀");
    EXPECT_EQ(bar.textView->text(), "😀" + std::string(497, 'a'));
    EXPECT_EQ(bar.countLab->text(), "499/500");
}

TEST_F(CommentInputTest, TapsInsideThePanelKeepTheBarAndATapAboveItClosesIt)
{
    auto& bar = openBar();
    std::weak_ptr<View> weak = bar.shared_from_this();
    ASSERT_TRUE(ui.type(*bar.textView, "已经写好的评论"));
    ASSERT_TRUE(ui.tap(*bar.countLab));
    // The panel's white margin and the grey field below the counter take the tap without a word.
    (void)ui.tapAt({ bar.inputView->frame().x() + 3, bar.inputView->frame().y() + 3 });
    const Rect field = bar.textBgView->frameInWindow();
    (void)ui.tapAt({ field.x() + 5, field.maxY() - 2 });
    // The clock runs for as long as closing would take, so a close wrongly begun by one of these
    // taps would show as an expired pointer.
    ui.advance(Keyboard::animationDuration);
    EXPECT_FALSE(weak.expired());
    EXPECT_TRUE(bar.textView->isFirstResponder());
    EXPECT_EQ(bar.textView->text(), "已经写好的评论");

    ASSERT_TRUE(ui.tapAt({ 100, 100 }));
    ui.advance(Keyboard::animationDuration);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(handed.empty());
}

TEST_F(CommentInputTest, AnotherInputsKeyboardNoticesAreIgnored)
{
    // This field is not added to the window. It serves only as the sender of the notices, by which
    // the bar tells its own input from another.
    auto other = View::make<TextField>(Rect { 20, 200, 300, 40 });
    auto& bar = openBar();
    std::weak_ptr<View> weak = bar.shared_from_this();
    const Rect shown = bar.inputView->frame();
    Keyboard::postWillHide(ui.window(), *other);
    Keyboard::postWillShow(ui.window(), *other);
    ui.advance(1);
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(bar.inputView->frame(), shown);
    // Its own hide, posted by a test as the window would, closes it.
    Keyboard::postWillHide(ui.window(), *bar.textView);
    ui.advance(Keyboard::animationDuration);
    EXPECT_TRUE(weak.expired());
}

TEST_F(CommentInputTest, EveryBarGoesDownWithTheLastKeyboardTimeAnyBarWasTold)
{
    // The time is shared by all bars, so this holds only if nothing is left over from a bar of an
    // earlier test.
    EXPECT_EQ(JOVCommentInputView::keyboardDuration(), JOVCommentInputView::initialKeyboardDuration);
    auto& first = openBar();
    EXPECT_EQ(JOVCommentInputView::keyboardDuration(), Keyboard::animationDuration);
    first.hide();
    ui.advance(Keyboard::animationDuration);

    auto& second = openBar();
    std::weak_ptr<View> weak = second.shared_from_this();
    // A hand-made notice with a keyboard 312 high and a time of 0.8, unlike the simulated one,
    // shows that the bar takes both values from the notice.
    auto notice = platform::core::Notification { Keyboard::willShowNotification, second.textView.get(),
        { { "frameEnd", { { "x", 0 }, { "y", 500 }, { "width", 375 }, { "height", 312 } } }, { "duration", 0.8 } } };
    second.keyboardWillAppear(notice);
    EXPECT_EQ(JOVCommentInputView::keyboardDuration(), 0.8);
    EXPECT_DOUBLE_EQ(second.inputView->frame().y(), ui.window().bounds().height() - 312 - h(360));
    second.hide();
    // After 0.5 of the 0.8 seconds the bar must still be there; the next 0.3 complete them.
    ui.advance(0.5);
    EXPECT_FALSE(weak.expired());
    ui.advance(0.3);
    EXPECT_TRUE(weak.expired());
}

TEST_F(CommentInputTest, TheBarWaitsForTheAnswerSendsOnceMeanwhileAndKeepsTheTextOfARefusedPost)
{
    answersAtOnce = false;
    auto& bar = openBar();
    std::weak_ptr<View> weak = bar.shared_from_this();
    ASSERT_TRUE(ui.type(*bar.textView, "一二三四五六七八九十"));
    ASSERT_TRUE(ui.tap(*bar.sendButton));
    ASSERT_TRUE(ui.tap(*bar.sendButton));
    EXPECT_EQ(handed.size(), 1u) << "a second tap while the first text is out hands nothing over";
    EXPECT_TRUE(bar.isSending());
    // Time alone does not end the wait: without an answer the bar stays up and keeps the keyboard.
    ui.advance(1);
    EXPECT_TRUE(bar.textView->isFirstResponder());

    ASSERT_TRUE(pending);
    std::exchange(pending, nullptr)(JOVCommentInputView::Outcome::refused);
    ui.advance(1);
    EXPECT_FALSE(bar.isSending());
    EXPECT_EQ(bar.textView->text(), "一二三四五六七八九十");
    EXPECT_NE(weak.lock(), nullptr);

    // A refusal ends the sending state, so the same text goes out again without being retyped.
    ASSERT_TRUE(ui.tap(*bar.sendButton));
    EXPECT_EQ(handed.size(), 2u);
    std::exchange(pending, nullptr)(JOVCommentInputView::Outcome::accepted);
    ui.advance(JOVCommentInputView::initialKeyboardDuration + 0.1);
    EXPECT_EQ(weak.lock(), nullptr) << "accepted, the bar goes down and away";
}

// A text whose post may have gone in is not sent again on a plain tap: "发送" asks first, "取消" sends
// nothing and keeps the text, and only "再次发送" hands it over again.
TEST_F(CommentInputTest, AfterAPostOfUnknownOutcomeSendAsksBeforeItSendsTheTextAgain)
{
    answersAtOnce = false;
    auto& bar = openBar();
    ASSERT_TRUE(ui.type(*bar.textView, "一二三四五六七八九十"));
    ASSERT_TRUE(ui.tap(*bar.sendButton));
    std::exchange(pending, nullptr)(JOVCommentInputView::Outcome::unknown);
    ui.advance(1);
    EXPECT_TRUE(bar.mayHaveBeenPosted());
    EXPECT_EQ(bar.textView->text(), "一二三四五六七八九十");

    ASSERT_TRUE(ui.tap(*bar.sendButton));
    ui.pump();
    EXPECT_EQ(handed.size(), 1u) << "a plain tap sends nothing";
    auto* question = dynamic_cast<platform::ui::AlertController*>(ui.topScreen());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->message(), JOVCommentInputView::sendAgainQuestion);
    ASSERT_TRUE(ui.tapText("取消"));
    ui.pump();
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_EQ(bar.textView->text(), "一二三四五六七八九十");

    // Cancelling does not settle whether the first post went in, so the next tap has to ask again
    // before the second handover.
    ASSERT_TRUE(ui.tap(*bar.sendButton));
    ui.pump();
    ASSERT_TRUE(ui.tapText(JOVCommentInputView::sendAgainTitle));
    ui.pump();
    EXPECT_EQ(handed.size(), 2u);
}
