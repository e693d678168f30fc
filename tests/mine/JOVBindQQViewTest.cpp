/*
 * Drives the card that binds a QQ number by taps and typing against a fake server, and checks what
 * it sends, what it toasts and when it closes. Each test calls `open`, which stores a user record
 * and lays a fresh card over a plain screen, while the routes a test sets decide the server's
 * answers. A successful save closes the card one second later, so tests move the clock with
 * `ui.advance` to just before or beyond that second. When the answer to a save goes missing, the
 * user record fetched next settles whether the save took effect.
 */
#include "foundation/net/RequestHttpEngine.h"
#include "mine/JOVBindQQView.h"
#include "platform/core/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/mine/MineScreenTest.h"
#include "tests/support/DoubleTap.h"
#include "tests/support/LostAnswers.h"

using namespace platform::ui;
using namespace mine_test;
using platform::testing::FakeReply;

namespace {

class BindQQTest : public MineScreenTest {
protected:
    // The overlay on the key window of a plain screen, with `qq` stored in the user record.
    JOVBindQQView& open(const char* qq)
    {
        // The record is stored before the card is made, so the number is there whenever the card
        // reads it. `boot` comes before the card is added, because the card goes on the key
        // window.
        logIn();
        JOVLoginInfoTools::saveUserInfo({ { "account", "wanjia2024" }, { "qq", qq } });
        ui.boot(std::make_shared<ViewController>());
        overlay = std::make_shared<JOVBindQQView>();
        platform::core::Application::current().keyWindow()->addSubview(overlay);
        ui.pump();
        return *overlay;
    }

    // A closed card has no superview. `overlay` keeps the object alive after it has left the
    // window, so the question can still be asked then.
    bool isShown() const { return overlay->superview() != nullptr; }

    std::shared_ptr<JOVBindQQView> overlay;
};

} // namespace

TEST_F(BindQQTest, TheFieldHoldsTheStoredNumberAndSavingItUnchangedClosesWithoutARequest)
{
    auto& view = open("12345678");
    EXPECT_NE(ui.findText("绑定QQ号"), nullptr);
    EXPECT_EQ(view.textField->text(), "12345678");
    EXPECT_EQ(view.textField->placeholder(), "输入QQ号");
    // The number stands clear of the grey box's sides.
    EXPECT_GE(view.textField->textRect().minX(), 8);
    EXPECT_LE(view.textField->textRect().maxX(), view.textField->bounds().width() - 8);
    EXPECT_EQ(view.backgroundColor(), platform::graphics::Color::black(0.6));
    ASSERT_TRUE(ui.tapText("保存"));
    EXPECT_FALSE(isShown());
    EXPECT_EQ(requestsTo(JOVBindQQView::updatePath), 0u);
}

TEST_F(BindQQTest, AnEmptyNumberToastsAndStaysWithOrWithoutAStoredOne)
{
    // With nothing stored the field is empty from the start, so just the first round has text to
    // clear.
    for (const char* stored : { "12345678", "" }) {
        SCOPED_TRACE(stored);
        auto& view = open(stored);
        if (*stored) {
            ASSERT_TRUE(ui.clear(*view.textField));
        }
        ASSERT_TRUE(ui.tap(*view.saveBtn));
        EXPECT_EQ(toast(), "请输入要绑定的QQ号");
        EXPECT_TRUE(isShown());
        // A success closes the card after one second; waiting 1.1 shows that no such close was set
        // going here.
        ui.advance(1.1);
        EXPECT_TRUE(isShown());
        overlay->removeFromSuperview();
    }
    EXPECT_EQ(requestsTo(JOVBindQQView::updatePath), 0u);
}

TEST_F(BindQQTest, ASaveShowsTheServersMessageRefreshesRunsTheBlockAndClosesASecondLater)
{
    env.server().route(JOVBindQQView::updatePath, FakeReply::json(reply(200, {}, "修改成功")));
    env.server().route(RequestHttpEngine::userInfoPath, FakeReply::json(reply(200, { { "qq", "87654321" } })));
    auto& view = open("");
    int blockRuns = 0;
    view.setBlock([&blockRuns] { ++blockRuns; });
    ASSERT_TRUE(ui.type(*view.textField, "87654321"));
    ASSERT_TRUE(ui.tap(*view.saveBtn));
    ui.pump();
    const auto* sent = env.server().lastRequestTo(JOVBindQQView::updatePath);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("qq"), "87654321");
    EXPECT_EQ(sent->field("code_type"), "qq");
    EXPECT_EQ(toast(), "修改成功");
    EXPECT_EQ(blockRuns, 1);
    EXPECT_EQ(JOVLoginInfoTools::getUserInformation()->qq.str(), "87654321");
    // The new record does not reach the field the user typed in.
    EXPECT_EQ(view.textField->text(), "87654321");
    // 0.9 and then 0.2 make 1.1 seconds: the card is still there just before the one-second mark
    // and gone just after it.
    ui.advance(0.9);
    EXPECT_TRUE(isShown());
    ui.advance(0.2);
    EXPECT_FALSE(isShown());
}

TEST_F(BindQQTest, AFailureShowsItsMessageAndKeepsTheCardAndTheNumber)
{
    env.server().route(JOVBindQQView::updatePath, FakeReply::json(reply(0, {}, "请输入正确的QQ号")));
    auto& view = open("");
    bool blockRan = false;
    view.setBlock([&blockRan] { blockRan = true; });
    // The card does not check for digits itself: "12a" goes out as typed, and the refusal shown is
    // the server's.
    ASSERT_TRUE(ui.type(*view.textField, "12a"));
    ASSERT_TRUE(ui.tap(*view.saveBtn));
    ui.pump();
    EXPECT_EQ(toast(), "请输入正确的QQ号");
    ui.advance(2);
    EXPECT_TRUE(isShown());
    EXPECT_EQ(view.textField->text(), "12a");
    EXPECT_FALSE(blockRan);
    // A refusal is an answer, so there is nothing left to look up in the user record.
    EXPECT_EQ(requestsTo(RequestHttpEngine::userInfoPath), 0u);

    // Another "保存" sends again; a transport failure shows its own message.
    env.server().route(JOVBindQQView::updatePath, FakeReply::transportFailure());
    ASSERT_TRUE(ui.tap(*view.saveBtn));
    ui.pump();
    EXPECT_EQ(requestsTo(JOVBindQQView::updatePath), 2u);
    EXPECT_EQ(toast(), "盒子开小差啦");
}

// The number is bound and the answer goes missing: the user record asked for next says so, and the
// card closes as after a success, with no word of the lost answer; a record without the number tells
// the lost answer and keeps the card. "保存" sends nothing before the record is in.
TEST_F(BindQQTest, ASaveWhoseAnswerWasLostClosesWhenTheUserRecordHoldsTheNumber)
{
    for (const auto& lost : lostAnswers()) {
        for (const bool bound : { true, false }) {
            SCOPED_TRACE(lost.what + (bound ? ", bound" : ", not bound"));
            nlohmann::json record = { { "account", "wanjia2024" }, { "qq", "" } };
            // The handler changes `record` when the request arrives, so the record served later
            // tells what the server did although the answer to the save is lost. Both handlers
            // hold this round's locals by reference and are set anew each round.
            env.server().route(JOVBindQQView::updatePath, [&](const platform::testing::FakeRequest& request) {
                if (bound)
                    record["qq"] = request.field("qq");
                return lost.reply;
            });
            env.server().route(RequestHttpEngine::userInfoPath, [&](const platform::testing::FakeRequest&) { return FakeReply::json(reply(200, record)); });
            auto& view = open("");
            int blockRuns = 0;
            view.setBlock([&blockRuns] { ++blockRuns; });
            ASSERT_TRUE(ui.type(*view.textField, "87654321"));
            env.server().clearRequests();
            // With replies held, the test can stop between the lost answer and the user record and
            // look at the card in that gap.
            env.server().setHoldsReplies(true);
            ASSERT_TRUE(ui.tap(*view.saveBtn));
            env.server().deliverHeldReply(JOVBindQQView::updatePath, 0);
            ui.pump();
            EXPECT_EQ(toast(), "");
            ASSERT_TRUE(ui.tap(*view.saveBtn));
            EXPECT_EQ(requestsTo(JOVBindQQView::updatePath), 1u) << "nothing more goes before the record";
            env.server().setHoldsReplies(false);
            env.server().deliverHeldReply(RequestHttpEngine::userInfoPath, 0);
            ui.pump();
            // When the number was bound the toast stays empty, since the server's success message
            // was lost with its answer.
            EXPECT_EQ(toast(), bound ? "" : lost.toast);
            EXPECT_EQ(blockRuns, bound ? 1 : 0);
            ui.advance(1.1);
            EXPECT_EQ(isShown(), !bound);
            overlay->removeFromSuperview();
            // More time passes before the next round, which expects to find no toast left over.
            ui.advance(1.1);
        }
    }
}

TEST_F(BindQQTest, CancelAndTheCloseButtonCloseWithoutARequestWhateverWasTyped)
{
    for (const bool viaClose : { false, true }) {
        SCOPED_TRACE(viaClose);
        auto& view = open("12345678");
        // Typing adds to what is there, so the field holds "12345678999", an edit that must not be
        // sent by closing.
        ASSERT_TRUE(ui.type(*view.textField, "999"));
        ASSERT_TRUE(viaClose ? ui.tap(*view.closeBtn) : ui.tapText("取消"));
        EXPECT_FALSE(isShown());
    }
    EXPECT_EQ(requestsTo(JOVBindQQView::updatePath), 0u);
}

TEST_F(BindQQTest, TheDimAreaTakesTapsWithoutClosing)
{
    auto& view = open("12345678");
    // Nothing there takes the tap, and nothing below it is reached.
    EXPECT_FALSE(ui.tapAt({ 5, 5 }));
    EXPECT_TRUE(isShown());
    EXPECT_EQ(view.textField->text(), "12345678");
}

TEST_F(BindQQTest, ADoubleTapOnSaveSendsTheNumberOnce)
{
    env.server().route(JOVBindQQView::updatePath, FakeReply::json(reply(200, {}, "修改成功")));
    auto& view = open("");
    ASSERT_TRUE(ui.type(*view.textField, "87654321"));
    // A failed ASSERT inside the lambda leaves just the lambda, so the count is still taken and
    // compared afterwards.
    EXPECT_EQ(requestsOfADoubleTap(env, JOVBindQQView::updatePath, [&] { ASSERT_TRUE(ui.tap(*view.saveBtn)); }), 1u);
    EXPECT_EQ(toast(), "修改成功");
}
