/*
 * Drives the account-closing view through a fake server and simulated taps, and checks what it
 * shows, sends and calls back. The fixture opens the view over a bare screen and records the codes
 * its two blocks receive. The tests then follow the flow from the confirm card, through the code
 * card where the reply's type calls for one, to the success card. Later tests hold replies back on
 * the server, so that repeated taps, repeated answers and lost answers can be placed in an exact
 * order.
 */
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "mine/KZCloseAccountView.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "tests/mine/MineScreenTest.h"
#include "tests/support/LostAnswers.h"

#include <vector>

using namespace platform::ui;
using namespace mine_test;
using platform::testing::FakeReply;

namespace {

// Each test calls open() first, since the helpers dereference closure. A second open() in the same
// test replaces screen and closure but leaves the recorded codes, so a test that loops has to
// clear them itself.
class CloseAccountTest : public MineScreenTest {
protected:
    // The view over a plain screen, as the settings add it to their own view.
    KZCloseAccountView& open(const std::string& agreement = "账号注销协议")
    {
        logIn();
        screen = std::make_shared<ViewController>();
        ui.boot(screen);
        closure = std::make_shared<KZCloseAccountView>(JOVDeviceFacts::screenBounds());
        closure->setProtocolNameBtn(agreement);
        // The parent is looked at inside the block because the order matters: a check made after
        // the tap would pass whether the view was removed before or after the call.
        closure->setBlock([this](int code) {
            blockCodes.push_back(code);
            blockSawViewGone = closure->superview() == nullptr;
        });
        closure->setAgreeBlock([this](int code) { agreeCodes.push_back(code); });
        screen->view()->addSubview(closure);
        ui.pump();
        return *closure;
    }

    // The fixture's own pointer keeps the view alive after it leaves the screen, so having no
    // superview is what tells that it was closed.
    bool isShown() const { return closure->superview() != nullptr; }
    bool showsTitle(const char* title) { return ui.findText(title) != nullptr; }

    // Answers with the success code 200 and the given data. It has to run before the tap that
    // sends the request, and a later call replaces the earlier answer.
    void routeUnsub(const nlohmann::json& data) { env.server().route(KZCloseAccountView::verifyUnsubPath, FakeReply::json(reply(200, data))); }

    // Through the confirm card to the code card for `phone`.
    void reachCodeCard(const char* phone = "13800138000", const char* type = "1")
    {
        // Types "1" and "2" both lead to the code card here, while "3" passes it by. The confirm
        // card must still be up. A failed ASSERT below ends only this helper, not the test that
        // called it.
        routeUnsub({ { "type", type }, { "phone", phone } });
        ASSERT_TRUE(ui.tapText("确认注销"));
        ui.pump();
        ASSERT_TRUE(showsTitle("注销验证"));
    }

    std::shared_ptr<ViewController> screen;
    std::shared_ptr<KZCloseAccountView> closure;
    // The two blocks write to separate lists because both are given the code 2; the list is what
    // tells which of them ran.
    std::vector<int> blockCodes;
    std::vector<int> agreeCodes;
    // Means something only once the block has run; until then false is just the starting value.
    bool blockSawViewGone { false };
};

} // namespace

TEST_F(CloseAccountTest, TheConfirmCardDimsTheScreenAndThinkingAgainOnlyRemovesTheView)
{
    auto& view = open();
    EXPECT_EQ(view.backgroundColor(), (platform::graphics::Color { 0.3, 0.3, 0.3, 0.3 }));
    for (const char* text : { "确认注销账号？", "注销后账号数据、账户余额等将全部清空作废，请确认无误后再注销！", "确认注销", "我再想想" })
        EXPECT_NE(ui.findText(text), nullptr) << text;
    EXPECT_NE(ui.findImage("home_logout_btn"), nullptr);
    // A tap on the dimmed area does nothing.
    // Nothing there takes the tap, and nothing below it is reached.
    EXPECT_FALSE(ui.tapAt({ 5, 5 }));
    EXPECT_TRUE(isShown());
    ASSERT_TRUE(ui.tapText("我再想想"));
    EXPECT_FALSE(isShown());
    EXPECT_TRUE(blockCodes.empty());
    EXPECT_TRUE(agreeCodes.empty());
    // Thinking again has to leave the account untouched, so besides the silent blocks no closing
    // request may have gone out.
    EXPECT_EQ(requestsTo(KZCloseAccountView::verifyUnsubPath), 0u);
}

TEST_F(CloseAccountTest, TheAgreementLinkIsUnderlinedCallsTheAgreeBlockAndStaysOrIsHiddenWithoutATitle)
{
    auto& view = open();
    ASSERT_FALSE(view.protocolBtn->isHidden());
    const auto title = view.protocolBtn->currentAttributedTitle();
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->text(), "账号注销协议");
    EXPECT_EQ(title->baseAttributes().underline, true);
    ASSERT_TRUE(ui.tap(*view.protocolBtn));
    // The link reports through its own block only. The view stays up behind it and the closing
    // block stays silent.
    EXPECT_EQ(agreeCodes, std::vector<int> { 2 });
    EXPECT_TRUE(isShown());
    EXPECT_TRUE(blockCodes.empty());

    // An empty name hides the link altogether. From here on the fixture holds the new view, so the
    // earlier reference should no longer be used.
    auto& untitled = open("");
    EXPECT_TRUE(untitled.protocolBtn->isHidden());
}

TEST_F(CloseAccountTest, TypeThreeSkipsTheCodeCardAndOnlyIKnowCallsTheBlockAfterTheViewIsGone)
{
    auto& view = open();
    routeUnsub({ { "type", "3" }, { "phone", "" } });
    ASSERT_TRUE(ui.tapText("确认注销"));
    ui.pump();
    EXPECT_TRUE(view.confirmBaseView->isHidden());
    // Null rather than hidden: the code card is built only when a reply calls for it, and type "3"
    // never does.
    EXPECT_EQ(view.sendSMSBaseView, nullptr);
    EXPECT_TRUE(showsTitle("注销申请成功"));
    EXPECT_NE(ui.findText("您的注销申请已提交，7天内可登录账号\n进行取消操作，超期不可取消"), nullptr);
    // Taken at once: the record is asked for again, so that the settings can offer the withdrawal.
    EXPECT_EQ(requestsTo(RequestHttpEngine::userInfoPath), 1u);
    // The accepted request alone does not report back; the block waits until the user has
    // acknowledged the success card.
    EXPECT_TRUE(blockCodes.empty());
    ASSERT_TRUE(ui.tapText("我知道了"));
    EXPECT_FALSE(isShown());
    EXPECT_EQ(blockCodes, std::vector<int> { 2 });
    EXPECT_TRUE(blockSawViewGone);
}

TEST_F(CloseAccountTest, TheCodeCardMasksTheNumberAndSendsTheTypeTheUnmaskedNumberAndTheCodeAsTyped)
{
    struct Case {
        const char* phone;
        const char* shown;
    };
    // Four characters from the fourth on are masked, as in 138|0013|8000. In 12312341234 that run
    // is "1234", which occurs twice, and both occurrences turn into stars, leaving only "123". The
    // ten-digit number stays as it is, an address is masked like a long number, and an empty value
    // leaves the sentence without one.
    const Case cases[] = {
        { "13800138000", "138****8000" },
        { "12312341234", "123********" },
        { "1380013800", "1380013800" },
        { "wanjia2024@example.com", "wan****024@example.com" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        // A fresh view for every row, so that each starts at its confirm card and builds its own
        // code card.
        open();
        reachCodeCard(c.phone, "2");
        EXPECT_NE(ui.findText(std::string("已向") + c.shown + "发送验证码，请注意查收"), nullptr);
        EXPECT_TRUE(closure->confirmBaseView->isHidden());
        EXPECT_EQ(closure->codeField->placeholder(), "请输入验证码");
        // The code stands clear of its grey box's sides.
        EXPECT_GE(closure->codeField->textRect().minX(), 8);
        EXPECT_LE(closure->codeField->textRect().maxX(), closure->codeField->bounds().width() - 8);
    }

    env.server().route(KZCloseAccountView::verifyCodePath, FakeReply::json(reply(200, {}, "注销申请已提交")));
    open();
    reachCodeCard("13800138000", "2");
    // An empty code sends nothing and shows nothing.
    ASSERT_TRUE(ui.tapText("确定"));
    ui.pump();
    EXPECT_EQ(requestsTo(KZCloseAccountView::verifyCodePath), 0u);
    EXPECT_EQ(toast(), "");
    // Blanks go as typed.
    ASSERT_TRUE(ui.type(*closure->codeField, " 1234 "));
    ASSERT_TRUE(ui.tapText("确定"));
    ui.pump();
    const auto* sent = env.server().lastRequestTo(KZCloseAccountView::verifyCodePath);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("type"), "2");
    // The mask is for display only: the request carries the number just as the first reply gave
    // it, not the starred text on the card.
    EXPECT_EQ(sent->field("phone"), "13800138000");
    EXPECT_EQ(sent->field("code"), " 1234 ");
    // A code that is accepted also asks for the user record again, just as the direct path of type
    // "3" does.
    EXPECT_EQ(requestsTo(RequestHttpEngine::userInfoPath), 1u);
    EXPECT_TRUE(closure->sendSMSBaseView->isHidden());
    EXPECT_TRUE(showsTitle("注销申请成功"));
}

TEST_F(CloseAccountTest, AMissingTypeOrNumberReadsEmptyAndLeadsToTheCodeCard)
{
    env.server().route(KZCloseAccountView::verifyCodePath, FakeReply::json(reply(0, {}, "验证码错误")));
    auto& view = open();
    // An empty object leaves out both keys, unlike the empty strings in the other tests. A missing
    // type must not be taken for "3".
    routeUnsub(nlohmann::json::object());
    ASSERT_TRUE(ui.tapText("确认注销"));
    ui.pump();
    EXPECT_TRUE(showsTitle("注销验证"));
    EXPECT_NE(ui.findText("已向发送验证码，请注意查收"), nullptr);
    ASSERT_TRUE(ui.type(*view.codeField, "1"));
    ASSERT_TRUE(ui.tapText("确定"));
    ui.pump();
    const auto* sent = env.server().lastRequestTo(KZCloseAccountView::verifyCodePath);
    ASSERT_NE(sent, nullptr);
    // Presence is checked apart from the value: the field is still sent, with nothing in it.
    EXPECT_TRUE(sent->hasField("type"));
    EXPECT_EQ(sent->field("type"), "");
    EXPECT_EQ(sent->field("phone"), "");
}

// Three failures, three sources of text: a refusal shows the server's message, a transport failure
// a fixed sentence, and a refusal whose message is null the default title.
TEST_F(CloseAccountTest, FailuresToastAndKeepTheCardAndTheCode)
{
    auto& view = open();
    env.server().route(KZCloseAccountView::verifyUnsubPath, FakeReply::json(reply(0, {}, "账户余额未清空")));
    ASSERT_TRUE(ui.tapText("确认注销"));
    ui.pump();
    EXPECT_EQ(toast(), "账户余额未清空");
    EXPECT_FALSE(view.confirmBaseView->isHidden());
    ui.advance(1.1);
    env.server().route(KZCloseAccountView::verifyUnsubPath, FakeReply::transportFailure());
    ASSERT_TRUE(ui.tapText("确认注销"));
    ui.pump();
    EXPECT_EQ(toast(), "盒子开小差啦");
    ui.advance(1.1);

    // Works only because both failures left the confirm card in place. The helper also puts a
    // successful answer over the transport failure routed above.
    reachCodeCard();
    // Written out by hand because the message has to be a JSON null, not a text.
    env.server().route(KZCloseAccountView::verifyCodePath, FakeReply::json({ { "code", 0 }, { "msg", nullptr } }));
    ASSERT_TRUE(ui.type(*view.codeField, "000000"));
    ASSERT_TRUE(ui.tapText("确定"));
    ui.pump();
    EXPECT_EQ(toast(), JOVBaseTipsView::defaultTitle);
    EXPECT_FALSE(view.sendSMSBaseView->isHidden());
    EXPECT_EQ(view.codeField->text(), "000000");
    // The success card must not even be built by a refused code.
    EXPECT_EQ(view.sucBaseView, nullptr);
    ui.advance(1.1);

    // The code card's "取消" removes the view and calls nothing.
    ASSERT_TRUE(ui.tapText("取消"));
    EXPECT_FALSE(isShown());
    EXPECT_TRUE(blockCodes.empty());
    EXPECT_TRUE(agreeCodes.empty());
}

// A request asked again once the first was answered (a tap never sends it twice while one is out):
// the second answer updates the card already built, and a second success builds no second card.
TEST_F(CloseAccountTest, RepeatedRepliesShowTheOneCardAlreadyBuiltWithTheNewestNumber)
{
    auto& view = open();
    env.server().setHoldsReplies(true);
    int asked = 0;
    // The counter makes the answers differ: the first carries the 138 number and any later one the
    // 139 number, so the text on the card shows which reply was applied last.
    env.server().route(KZCloseAccountView::verifyUnsubPath, [&asked](const platform::testing::FakeRequest&) {
        return FakeReply::json(reply(200, { { "type", "1" }, { "phone", ++asked == 1 ? "13800138000" : "13900139000" } }));
    });
    ASSERT_TRUE(ui.tapText("确认注销"));
    env.server().deliverHeldReply(KZCloseAccountView::verifyUnsubPath, 0);
    ui.pump();
    auto* firstCard = view.sendSMSBaseView.get();
    ASSERT_NE(firstCard, nullptr);
    // Called directly because the confirm card, with its button, is hidden once the code card is
    // up. The first reply was delivered already, so this request is not held back as a repeat.
    view.logoutVerifyRerquest();
    env.server().deliverHeldReply(KZCloseAccountView::verifyUnsubPath, 0);
    ui.pump();
    EXPECT_EQ(view.sendSMSBaseView.get(), firstCard);
    EXPECT_EQ(ui.findAllText("注销验证").size(), 1u);
    EXPECT_NE(ui.findText("已向139****9000发送验证码，请注意查收"), nullptr);
    // The stored number has to move along with the label, or the code would be sent for a number
    // the card no longer shows.
    EXPECT_EQ(view.sendPhoneOrEmail(), "13900139000");

    env.server().route(KZCloseAccountView::verifyCodePath, FakeReply::json(reply(200)));
    ASSERT_TRUE(ui.type(*view.codeField, "123456"));
    ASSERT_TRUE(ui.tapText("确定"));
    env.server().deliverHeldReply(KZCloseAccountView::verifyCodePath, 0);
    ui.pump();
    auto* success = view.sucBaseView.get();
    // Replies are still being held, so the user record asked for on success has not come in: the
    // success card does not wait for it.
    ASSERT_NE(success, nullptr);
    // Again called directly, since the code card and its button are hidden behind the success card
    // by now.
    view.submitLogout();
    env.server().deliverHeldReply(KZCloseAccountView::verifyCodePath, 0);
    ui.pump();
    EXPECT_EQ(view.sucBaseView.get(), success);
    EXPECT_EQ(ui.findAllText("我知道了").size(), 1u);
    ASSERT_TRUE(ui.tapText("我知道了"));
    EXPECT_FALSE(isShown());
    // Two accepted answers still end in a single call, because the block hangs on the one tap and
    // not on the replies.
    EXPECT_EQ(blockCodes, std::vector<int> { 2 });
}

TEST_F(CloseAccountTest, ADoubleTapOnEachButtonSendsItsRequestOnce)
{
    open();
    routeUnsub({ { "type", "1" }, { "phone", "13800138000" } });
    env.server().route(KZCloseAccountView::verifyCodePath, FakeReply::json(reply(200)));
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tapText("确认注销"));
    // The first reply is still held, so this tap falls while the request is out. The button takes
    // the tap, yet the count below stays at one.
    ASSERT_TRUE(ui.tapText("确认注销"));
    EXPECT_EQ(requestsTo(KZCloseAccountView::verifyUnsubPath), 1u);
    env.server().deliverHeldReply(KZCloseAccountView::verifyUnsubPath, 0);
    ui.pump();
    ASSERT_TRUE(showsTitle("注销验证"));

    ASSERT_TRUE(ui.type(*closure->codeField, "123456"));
    ASSERT_TRUE(ui.tapText("确定"));
    ASSERT_TRUE(ui.tapText("确定"));
    EXPECT_EQ(requestsTo(KZCloseAccountView::verifyCodePath), 1u);
    // Holding ends before the delivery, so that the user record the success asks for is answered
    // without a step of its own.
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(KZCloseAccountView::verifyCodePath, 0);
    ui.pump();
    EXPECT_TRUE(showsTitle("注销申请成功"));
}

// The server takes the closure and the answer goes missing, on the code card or on the confirm card:
// the user record asked for next says whether the closure is pending. Until it is in, "确定" and
// "确认注销" send nothing and nothing is said; a pending closure then shows the success card, as the
// answer would have, and nothing more is sent. A closure the record does not show is told as the
// failure it was, and the card stays for another try.
TEST_F(CloseAccountTest, AClosureWhoseAnswerWasLostSettlesByTheUserRecord)
{
    // Every kind of lost answer is run at both steps, once with the closure taken by the server
    // and once not, giving four rounds for each kind.
    enum class Step { confirm, code };
    for (const auto& lost : lostAnswers()) {
        for (const auto step : { Step::confirm, Step::code }) {
            for (const bool taken : { true, false }) {
                SCOPED_TRACE(lost.what + (step == Step::code ? ", the code" : ", the confirmation") + (taken ? ", taken" : ", not taken"));
                bool pending = false;
                // Reads pending when asked, so the record reports the closure only after the lost
                // request has reached the server. This handler and the one below refer to the
                // round's own variables, so each round must route its own before it sends
                // anything.
                env.server().route(RequestHttpEngine::userInfoPath, [&](const platform::testing::FakeRequest&) {
                    return FakeReply::json(reply(200, { { "account", "wanjia2024" }, { "is_unsubscribe", pending ? "1" : "0" } }));
                });
                const auto lose = [&](const platform::testing::FakeRequest&) {
                    pending = taken;
                    return lost.reply;
                };
                auto& view = open();
                const char* path = step == Step::code ? KZCloseAccountView::verifyCodePath : KZCloseAccountView::verifyUnsubPath;
                if (step == Step::code) {
                    reachCodeCard();
                    ASSERT_TRUE(ui.type(*view.codeField, "482913"));
                }
                // Routed only now, because reaching the code card needs an ordinary answer to the
                // first request.
                env.server().route(path, lose);
                // Drops the requests of earlier rounds and of the way here, so that the counts
                // below start from zero.
                env.server().clearRequests();
                env.server().setHoldsReplies(true);
                const char* button = step == Step::code ? "确定" : "确认注销";
                ASSERT_TRUE(ui.tapText(button));
                env.server().deliverHeldReply(path, 0);
                ui.pump();
                EXPECT_EQ(toast(), "") << "nothing is told before the record";
                ASSERT_EQ(env.server().heldReplyCount(RequestHttpEngine::userInfoPath), 1u);
                // The button still takes the tap while the record is out; only the sending is held
                // back.
                ASSERT_TRUE(ui.tapText(button));
                EXPECT_EQ(requestsTo(path), 1u) << "nothing more goes before the record";

                env.server().setHoldsReplies(false);
                env.server().deliverHeldReply(RequestHttpEngine::userInfoPath, 0);
                ui.pump();
                EXPECT_EQ(requestsTo(path), 1u);
                if (taken) {
                    EXPECT_TRUE(showsTitle("注销申请成功"));
                    ASSERT_TRUE(view.sucBaseView);
                    EXPECT_FALSE(view.sucBaseView->isHidden());
                    EXPECT_EQ(toast(), "");
                    // The record that settled the matter also serves as the refresh after a
                    // success, so it is not asked for a second time.
                    EXPECT_EQ(requestsTo(RequestHttpEngine::userInfoPath), 1u);
                    ASSERT_TRUE(ui.tapText("我知道了"));
                    EXPECT_EQ(blockCodes, std::vector<int> { 2 });
                } else {
                    EXPECT_EQ(toast(), lost.toast);
                    EXPECT_EQ(view.sucBaseView, nullptr);
                    ui.advance(1.1);
                    // The answer gets lost again and the record still shows no closure, so this
                    // try leaves the card up too, and the button tapped below is still there to
                    // leave by.
                    ASSERT_TRUE(ui.tapText(button));
                    EXPECT_EQ(requestsTo(path), 2u) << "the user may try again";
                    ui.advance(1.1);
                    ASSERT_TRUE(ui.tapText(step == Step::code ? "取消" : "我再想想"));
                }
                ui.advance(1.1);
                // The list outlives the view, so without this the next taken round would find two
                // codes where it expects one.
                blockCodes.clear();
            }
        }
    }
}
