/*
 * Exercises the withdrawal form: the methods and the hint it builds from its settings, the
 * identity check that precedes an application, the checks on its texts, and how it settles an
 * application whose answer was lost. The fixture saves a balance and a phone, then opens a form
 * with a settings model; once the identity check is passed, a tap on the confirm button reaches
 * the text checks and the server. Simple tests answer with fixed replies. The others use a small
 * stateful server whose pass, balance and records change with each accepted application, so the
 * form's later requests see its effect.
 */
#include "account/JOVBindPhoneOrEmailVC.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/core/FileIO.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "tests/wallet/WalletScreenTest.h"
#include "wallet/JOVBalanceDrawTipDialog.h"
#include "wallet/JOVWithdrawVC.h"
#include "wallet/JOVWithdrawalRecordVC.h"
#include "wallet/VerifyCardIdViewController.h"

#include <filesystem>

using namespace platform::ui;
using namespace wallet_test;
using platform::testing::FakeReply;

namespace {

// "1" offers a method and "0" leaves it out. The fee of 2 and the minimum of 10 appear in the
// hint; WithdrawalServer answers with 3 and 20, so a hint refreshed from the server can be told
// from the one built here.
JOVCashOutSetModel settingsWith(const char* alipay, const char* weChat)
{
    JOVCashOutSetModel model;
    model.alipay_show = Text(alipay);
    model.weixin_show = Text(weChat);
    model.payment_fee = Text("2");
    model.limit_money = Text("10");
    model.tx_status = Text("1");
    model.app_recharge_switch = Text("1");
    return model;
}

class WithdrawFormTest : public WalletScreenTest {
protected:
    WithdrawFormTest()
    {
        logIn();
        // A phone with an empty email counts as bound. With both empty, the confirm button would
        // open the binding dialog instead of the identity check.
        JOVLoginInfoTools::saveUserInfo({ { "balance", "128.50" }, { "phone", "13800138000" }, { "email", "" } });
        env.server().route("user/imageVerify", FakeReply::bytes(
            platform::core::FileIO::read(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server/fixtures/images/captcha/2468.png").value_or(""), "image/png"));
        env.server().route(VerifyCardIdViewController::verifyPath, FakeReply::json(reply(200, {}, "验证成功")));
        env.server().route(JOVWithdrawVC::applyPath, FakeReply::json(reply(200, {}, "提现申请已提交")));
    }

    JOVWithdrawVC& open(const JOVCashOutSetModel& model = settingsWith("1", "1"))
    {
        auto form = std::make_shared<JOVWithdrawVC>();
        // Set before the push, so that the form has its settings when it builds its methods and
        // its hint.
        form->setModel(model);
        screen = push(form);
        return *screen;
    }

    // Passes the identity check that "确认提现" opens.
    void passIdentityCheck()
    {
        // The button opens the check as long as the form holds no pass, so call this before
        // filling in texts that a test expects to be checked. A failed ASSERT ends this helper and
        // not the test that called it.
        ASSERT_TRUE(ui.tap(*screen->confirmBtn));
        ui.advance(1);
        auto* check = dynamic_cast<VerifyCardIdViewController*>(ui.topScreen());
        ASSERT_NE(check, nullptr);
        // Any code will do: the verify routes in this document answer with success without reading
        // it.
        ASSERT_TRUE(ui.type(*check->smsCodeField, "123456"));
        ASSERT_TRUE(ui.tapText("确定"));
        ui.advance(1);
        ASSERT_EQ(ui.topScreen(), screen.get());
        ASSERT_TRUE(screen->isVerifyCardId());
    }

    std::shared_ptr<JOVWithdrawVC> screen;
};

} // namespace

TEST_F(WithdrawFormTest, TheFormOffersTheMethodsAndTheHintOfTheSettings)
{
    auto& form = open();
    EXPECT_EQ(form.bTitleLab->text(), "提现");
    ASSERT_TRUE(form.ptbNumLab->attributedText().has_value());
    EXPECT_EQ(form.ptbNumLab->attributedText()->text(), "可提现128.50元，全部提现(手续费2%，最低10元)");
    // With both methods offered, Alipay is the one selected on opening.
    ASSERT_NE(form.selectedFunBtn, nullptr);
    EXPECT_EQ(form.selectedFunBtn->tag(), JOVWithdrawVC::alipayTag);
    ASSERT_NE(form.alipayView, nullptr);
    EXPECT_NEAR(form.confirmBtn->frame().y() - form.baseView->frame().maxY(), JOVToolClass::heightWithPX(272), 0.01);
    EXPECT_TRUE(form.fuhaoLab->isHidden());
    ui.screenshotNamed("withdraw-form");

    ASSERT_TRUE(ui.tapText("微信"));
    ui.pump();
    EXPECT_EQ(form.selectedFunBtn->tag(), JOVWithdrawVC::weChatTag);
    EXPECT_TRUE(form.alipayView->isHidden());
    EXPECT_NEAR(form.confirmBtn->frame().y() - form.baseView->frame().maxY(), JOVToolClass::heightWithPX(40), 0.01);
    ASSERT_TRUE(ui.tapText("支付宝"));
    ui.pump();
    EXPECT_FALSE(form.alipayView->isHidden());
    // The gap above the button is 272 on opening, 40 under WeChat and 290 after coming back to
    // Alipay. The first and the last differ although the same method is selected, so a layout
    // change has to keep them apart.
    EXPECT_NEAR(form.confirmBtn->frame().y() - form.baseView->frame().maxY(), JOVToolClass::heightWithPX(290), 0.01);

    // The hint fills in the whole balance; "¥" shows from the first edit and stays.
    const Rect hint = form.ptbNumLab->frameInWindow();
    // The hint is a label, so it is touched by a point in window coordinates, at its centre.
    ASSERT_TRUE(ui.tapAt({ hint.x() + hint.width() / 2, hint.y() + hint.height() / 2 }));
    ui.pump();
    EXPECT_EQ(form.priceTF->text(), "128.50");
    EXPECT_FALSE(form.fuhaoLab->isHidden());
    ASSERT_TRUE(ui.tapText("提现记录"));
    ui.advance(1);
    EXPECT_NE(dynamic_cast<JOVWithdrawalRecordVC*>(ui.topScreen()), nullptr);
}

TEST_F(WithdrawFormTest, TheAmountShowsItsSignFromTheFirstEditAndTheAccountRefusesIdeographs)
{
    auto& form = open();
    ASSERT_TRUE(ui.type(*form.priceTF, "5"));
    EXPECT_FALSE(form.fuhaoLab->isHidden());
    ASSERT_TRUE(ui.clear(*form.priceTF));
    EXPECT_FALSE(form.fuhaoLab->isHidden());

    // One ideograph refuses the whole text: the letters "ab" do not get in either.
    ASSERT_TRUE(ui.type(*form.alipayTF, "ab提现"));
    EXPECT_EQ(form.alipayTF->text(), "");
    ASSERT_TRUE(ui.type(*form.alipayTF, "一"));
    EXPECT_EQ(form.alipayTF->text(), "一") << "U+4E00 itself does not count";
    EXPECT_TRUE(JOVWithdrawVC::includeChineseWithStr("a丁"));
    // These bytes are U+9FFE, the last character that counts, and the next line's are U+9FFF,
    // which does not. With U+4E00 excluded above and 丁, U+4E01, included, the range is open at
    // both ends.
    EXPECT_TRUE(JOVWithdrawVC::includeChineseWithStr("\xE9\xBF\xBE"));
    EXPECT_FALSE(JOVWithdrawVC::includeChineseWithStr("\xE9\xBF\xBF"));
    EXPECT_FALSE(JOVWithdrawVC::includeChineseWithStr("abc@123"));
}

TEST_F(WithdrawFormTest, WithoutPhoneAndEmailEveryTapShowsTheDialog)
{
    JOVLoginInfoTools::saveUserInfo({ { "balance", "" }, { "phone", "" }, { "email", "" } });
    auto& form = open();
    // An empty balance is shown as it is, leaving nothing between 可提现 and 元, rather than as zero.
    EXPECT_EQ(form.ptbNumLab->attributedText()->text(), "可提现元，全部提现(手续费2%，最低10元)");
    ASSERT_TRUE(ui.tap(*form.confirmBtn));
    ui.pump();
    auto* dialog = ui.find<JOVBalanceDrawTipDialog>();
    ASSERT_NE(dialog, nullptr);
    ui.screenshotNamed("withdraw-no-binding");
    ASSERT_TRUE(ui.tap(*dialog->cancelBtn));
    ui.pump();
    EXPECT_EQ(ui.find<JOVBalanceDrawTipDialog>(), nullptr);
    EXPECT_EQ(ui.topScreen(), screen.get());

    ASSERT_TRUE(ui.tap(*form.confirmBtn));
    ui.pump();
    // Looked up again, because the cancelled dialog has left the screen and the tap put up
    // another.
    dialog = ui.find<JOVBalanceDrawTipDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ui.tap(*dialog->bindBtn));
    ui.advance(1);
    EXPECT_EQ(ui.find<JOVBalanceDrawTipDialog>(), nullptr);
    EXPECT_NE(dynamic_cast<JOVBindPhoneOrEmailVC*>(ui.topScreen()), nullptr);
}

TEST_F(WithdrawFormTest, TheIdentityCheckComesFirstAndAgainAfterLeavingItByBack)
{
    // A missing phone, rather than an empty one, counts as bound.
    JOVLoginInfoTools::saveUserInfo({ { "balance", "128.50" }, { "email", "" } });
    auto& form = open();
    ASSERT_TRUE(ui.tap(*form.confirmBtn));
    ui.advance(1);
    auto* check = dynamic_cast<VerifyCardIdViewController*>(ui.topScreen());
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(toast(), "");
    // Going back passes nothing: the flag stays false, so the next tap must open the check again
    // rather than go on to the texts.
    ASSERT_TRUE(ui.tap(*check->bBackBtn));
    ui.advance(1);
    EXPECT_FALSE(form.isVerifyCardId());
    ASSERT_TRUE(ui.tap(*form.confirmBtn));
    ui.advance(1);
    EXPECT_NE(dynamic_cast<VerifyCardIdViewController*>(ui.topScreen()), nullptr);
}

TEST_F(WithdrawFormTest, AfterTheCheckTheTextsAreCheckedInOrderAndTheApplicationGoesOutOnce)
{
    auto& form = open();
    passIdentityCheck();
    ui.advance(1.1);
    struct Step {
        const char* amount;
        const char* name;
        const char* account;
        const char* toast;
    };
    // Each step fills one more text than the step before, so its toast names the next one missing:
    // amount, then name, then account. "1.2.3" gets past the amount check, which asks just for
    // some text, and is later sent unchanged.
    for (const auto& step : { Step { "", "", "", "请输入提现金额" }, Step { "1.2.3", "", "", "请输入真实姓名" }, Step { "1.2.3", "王小明", "", "请输入支付宝账号" } }) {
        // Set by code, without an edit, so the form has to read the fields at the tap.
        form.priceTF->setText(step.amount);
        form.real_nameTF->setText(step.name);
        form.alipayTF->setText(step.account);
        ASSERT_TRUE(ui.tap(*form.confirmBtn));
        ui.pump();
        EXPECT_EQ(toast(), step.toast);
        ui.advance(1.1);
    }
    EXPECT_EQ(requestsTo(JOVWithdrawVC::applyPath), 0u);

    form.alipayTF->setText("wanjia@example.com");
    // Keeps the first application under way, so the second tap meets a form that is still
    // applying.
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(*form.confirmBtn));
    ASSERT_TRUE(ui.tap(*form.confirmBtn));
    ui.pump();
    ASSERT_EQ(requestsTo(JOVWithdrawVC::applyPath), 1u) << "a second tap while applying sends nothing";
    // Type 3 is Alipay and carries the name and the account; type 4, WeChat, carries the amount
    // and the type alone.
    EXPECT_EQ(ownFields(env.server().lastRequestTo(JOVWithdrawVC::applyPath)->fieldMap()),
        (std::map<std::string, std::string> { { "apply_amount", "1.2.3" }, { "type", "3" }, { "account_name", "王小明" }, { "ali_account", "wanjia@example.com" } }));
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(JOVWithdrawVC::applyPath, 0);
    // Past the pop, within the toast's second.
    ui.advance(0.5);
    EXPECT_EQ(ui.topScreen(), root.get());
    EXPECT_EQ(toast(), "提现申请已提交");
}

TEST_F(WithdrawFormTest, WeChatAloneSendsTypeFourAndRefusalsKeepTheForm)
{
    auto& form = open(settingsWith("0", "1"));
    EXPECT_EQ(form.alipayView, nullptr);
    EXPECT_EQ(form.selectedFunBtn->tag(), JOVWithdrawVC::weChatTag);
    EXPECT_NEAR(form.confirmBtn->frame().y() - form.baseView->frame().maxY(), JOVToolClass::heightWithPX(40), 0.01);
    passIdentityCheck();
    ui.advance(1.1);
    form.priceTF->setText("50");
    // Replaces the success reply after the identity check, which has a route of its own and is not
    // affected.
    env.server().route(JOVWithdrawVC::applyPath, FakeReply::json(reply(0, {}, "可提现余额不足")));
    ASSERT_TRUE(ui.tap(*form.confirmBtn));
    ui.pump();
    EXPECT_EQ(ownFields(env.server().lastRequestTo(JOVWithdrawVC::applyPath)->fieldMap()),
        (std::map<std::string, std::string> { { "apply_amount", "50" }, { "type", "4" } }));
    EXPECT_EQ(toast(), "可提现余额不足");
    EXPECT_EQ(ui.topScreen(), screen.get());
    EXPECT_EQ(form.priceTF->text(), "50");
    ui.advance(1.1);

    // A lost answer that nothing the server holds can settle: the user hears that the outcome is
    // unknown, and no amount stays ready for a blind second application.
    env.server().route(JOVWithdrawVC::applyPath, FakeReply::transportFailure());
    ASSERT_TRUE(ui.tap(*form.confirmBtn));
    ui.pump();
    EXPECT_EQ(toast(), JOVWithdrawVC::maybeSubmitted);
    EXPECT_EQ(ui.topScreen(), screen.get());
    // The emptied amount is what stops the next tap: it ends at the amount check, so the count
    // below stays at two, the refused application and the lost one.
    EXPECT_EQ(form.priceTF->text(), "");
    ui.advance(1.1);
    ASSERT_TRUE(ui.tap(*form.confirmBtn));
    ui.pump();
    EXPECT_EQ(toast(), "请输入提现金额");
    EXPECT_EQ(requestsTo(JOVWithdrawVC::applyPath), 2u);
}

// The server's side of a withdrawal as the demo server keeps it: a passed identity check lets one
// application through and is used up by it; every application lowers the balance it reports and
// heads the records it lists. Each of its answers can be lost, after it acted.
class WithdrawalServer {
public:
    // The handlers keep a pointer to this object, so it must live as long as requests can reach
    // them. A later instance on the same fake server takes the routes over, which lets a test make
    // a new one for each case.
    explicit WithdrawalServer(platform::testing::FakeServer& server)
    {
        server.route(VerifyCardIdViewController::verifyPath, [this](const platform::testing::FakeRequest&) {
            m_passed = true;
            return FakeReply::json(reply(200, {}, "验证成功"));
        });
        server.route(JOVWithdrawVC::applyPath, [this](const platform::testing::FakeRequest& request) {
            // Counted before any decision, so refused and lost applications are included;
            // withdrawals() counts those that were carried out.
            ++applications;
            if (!m_passed)
                return FakeReply::json(reply(0, {}, refusal));
            // Comes before the pass is used up, so a retry after this loss still has a pass to
            // spend.
            if (lostBeforeActing)
                return lost();
            m_passed = false;
            // Reads whole yuan, so the tests type whole amounts here. "100" gives 10000 cents, and
            // 1280050 - 10000 = 1270050, reported as "12700.50".
            const long long cents = std::stoll(request.field("apply_amount")) * 100;
            m_balanceCents -= cents;
            // Put in front, as the list runs from the newest record to the oldest.
            m_records.insert(m_records.begin(),
                nlohmann::json { { "apply_amount", money(cents) }, { "create_time", "2024-05-01 10:00" }, { "type", "微信" }, { "status", "审核中" } });
            // By now the pass, the balance and the records have changed, so an answer lost here
            // hides a withdrawal that did take place.
            return answerLost ? lost() : FakeReply::json(reply(200, {}, "提现申请已提交，请等待审核"));
        });
        server.route(RequestHttpEngine::userInfoPath, [this](const platform::testing::FakeRequest&) {
            // The phone is sent along so that a form which refreshes its user info still counts as
            // bound on the next try.
            return balanceLost ? lost() : FakeReply::json(reply(200, { { "balance", balance() }, { "phone", "13800138000" }, { "email", "" } }));
        });
        server.route(JOVWithdrawalRecordVC::listPath, [this](const platform::testing::FakeRequest&) {
            return recordsLost ? lost() : FakeReply::json(reply(200, { { "total_success", "0.00" }, { "list", m_records } }));
        });
        server.route(JOVCashOutSetModel::requestPath, [](const platform::testing::FakeRequest&) {
            return FakeReply::json(reply(200, { { "alipay_show", "0" }, { "weixin_show", "1" }, { "payment_fee", "3" }, { "limit_money", "20" },
                { "tx_status", "1" }, { "app_recharge_switch", "1" } }));
        });
    }

    std::string balance() const { return money(m_balanceCents); }
    // Leaves out the record that the list starts with.
    std::size_t withdrawals() const { return m_records.size() - 1; }

    // The application takes effect and its answer is then dropped. lostBeforeActing is looked at
    // first, so with both set the server does nothing.
    bool answerLost { false };
    // The answer is lost before the server did anything.
    bool lostBeforeActing { false };
    // This flag and the next decide what the form can still read when it tries to find out whether
    // its application went in.
    bool balanceLost { false };
    bool recordsLost { false };
    const char* refusal { "请先完成身份验证" };
    int applications { 0 };

private:
    // A loss reaches the app as a timeout, which by itself does not say whether the server acted.
    static FakeReply lost() { return FakeReply::transportFailure(platform::net::TransportError::Kind::timedOut, "The request timed out."); }
    static std::string money(long long cents)
    {
        // Pads the cents to two digits: 1280050 gives "12800.50", and 1280005 would give
        // "12800.05" rather than "12800.5".
        return std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
    }

    bool m_passed { false };
    // The same 12800.50 that the lost-answer test saves on the device, so a drop of 100 stands
    // out.
    long long m_balanceCents { 1280050 };
    // One withdrawal from earlier, so a list that merely has entries does not prove that the new
    // application was made.
    nlohmann::json m_records = nlohmann::json::array(
        { nlohmann::json { { "apply_amount", "50.00" }, { "create_time", "2024-04-20 09:30" }, { "type", "支付宝" }, { "status", "已打款" } } });
};

// A withdrawal whose answer was lost is settled by what the server holds: the records it lists and the
// balance it reports. Whichever of them the form can read shows the application made, the form says
// it was submitted and closes, and no second application goes out; the answer lost before the server
// acted, the failure is told and the form keeps the amount and its pass for the next try; nothing
// readable, the outcome is told unknown and the amount emptied.
TEST_F(WithdrawFormTest, ALostAnswerIsSettledByTheRecordsAndTheBalanceAndOneIntentIsOneWithdrawal)
{
    // Names the sources that still answer after the loss; the two flags set below are derived from
    // it.
    enum class Readable { both, recordsOnly, balanceOnly, neither };
    struct Case {
        const char* what;
        bool acted;
        Readable readable;
        const char* toast;
        bool closes;
    };
    const Case cases[] = {
        { "the server acted; records and balance read", true, Readable::both, JOVWithdrawVC::submitted, true },
        { "the server acted; the records read", true, Readable::recordsOnly, JOVWithdrawVC::submitted, true },
        { "the server acted; the balance read", true, Readable::balanceOnly, JOVWithdrawVC::submitted, true },
        { "the server did not act", false, Readable::both, "盒子开小差啦", false },
        { "nothing readable", true, Readable::neither, JOVWithdrawVC::maybeSubmitted, false },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Each case starts with no requests on record, a saved balance of 12800.50 and a new
        // server, so nothing carries over from the case before.
        env.server().clearRequests();
        JOVLoginInfoTools::saveUserInfo({ { "balance", "12800.50" }, { "phone", "13800138000" }, { "email", "" } });
        WithdrawalServer server(env.server());
        auto& form = open(settingsWith("0", "1"));
        passIdentityCheck();
        ui.advance(1.1);

        form.priceTF->setText("100");
        server.answerLost = true;
        server.lostBeforeActing = !each.acted;
        // recordsOnly loses the balance and balanceOnly loses the records; neither loses both, and
        // both loses none.
        server.recordsLost = each.readable == Readable::balanceOnly || each.readable == Readable::neither;
        server.balanceLost = each.readable == Readable::recordsOnly || each.readable == Readable::neither;
        // Holding splits the exchange in two: the lost answer is delivered alone, and the
        // questions the form then asks stay open while the toast and a second tap are tested.
        env.server().setHoldsReplies(true);
        ASSERT_TRUE(ui.tap(*form.confirmBtn));
        env.server().deliverHeldReply(JOVWithdrawVC::applyPath, 0);
        ui.pump();
        EXPECT_EQ(toast(), "") << "nothing is told before the server has been asked";
        // Until the server has told whether the application went in, a tap applies for nothing.
        ASSERT_TRUE(ui.tap(*form.confirmBtn));
        EXPECT_EQ(toast(), JOVWithdrawVC::pleaseWait);
        EXPECT_EQ(server.applications, 1);
        env.server().setHoldsReplies(false);
        // Takes index 0 until nothing is held, since a delivered reply leaves the list. Requests
        // that these replies lead to are no longer held and are answered as they come.
        while (env.server().heldReplyCount() > 0)
            env.server().deliverHeldReply(0);
        ui.advance(0.5);
        EXPECT_EQ(toast(), each.toast);
        EXPECT_EQ(ui.topScreen() == root.get(), each.closes);
        EXPECT_EQ(server.withdrawals(), each.acted ? 1u : 0u);
        // With the balance readable, the hint must show the server's balance with its fee of 3 and
        // minimum of 20, in place of the 2 and 10 the form was opened with.
        if (each.readable != Readable::recordsOnly && each.readable != Readable::neither) {
            EXPECT_EQ(form.ptbNumLab->text(), std::string("可提现") + server.balance() + "元，全部提现(手续费3%，最低20元)");
        }
        ui.advance(1.1);

        // The natural retry.
        server.answerLost = false;
        server.lostBeforeActing = false;
        server.recordsLost = server.balanceLost = false;
        // A form that closed has nothing left to tap. One that stayed is tapped again without
        // touching the amount, as a user would do.
        if (!each.closes) {
            ASSERT_TRUE(ui.tap(*form.confirmBtn));
            ui.advance(0.5);
        }
        // Where the outcome was unknown, the amount had been emptied, so the retry stopped at the
        // amount check and the balance fell once: 12800.50 - 100 = 12700.50.
        if (each.acted) {
            EXPECT_EQ(server.withdrawals(), 1u) << "one intent, one withdrawal";
            EXPECT_EQ(server.balance(), "12700.50");
        } else {
            // The amount and the pass were both kept, so the retry goes out as the second
            // application and becomes the first withdrawal.
            EXPECT_EQ(server.applications, 2) << "the pass the server did not use lets the retry through";
            EXPECT_EQ(server.withdrawals(), 1u);
            EXPECT_EQ(ui.topScreen(), root.get());
        }
        // In the unknown case the form is still on the stack, and the next case expects to start
        // from root.
        if (ui.topScreen() != root.get())
            stack->popToRootViewController(false);
        ui.advance(1.1);
    }
}

// A pass that lapsed is the server's word too; a refusal of the amount keeps the pass, and each
// refusal brings the server's balance and settings before the next try.
TEST_F(WithdrawFormTest, ALapsedPassOpensTheCheckAgainWhileOtherRefusalsKeepIt)
{
    WithdrawalServer server(env.server());
    auto& form = open(settingsWith("0", "1"));
    passIdentityCheck();
    ui.advance(1.1);
    form.priceTF->setText("50");

    // Replaces the application route alone; the server object goes on answering for the user info
    // and the settings, which are counted below.
    env.server().route(JOVWithdrawVC::applyPath, FakeReply::json(reply(0, {}, "可提现余额不足")));
    ASSERT_TRUE(ui.tap(*form.confirmBtn));
    ui.advance(1.1);
    EXPECT_EQ(ui.topScreen(), screen.get());
    EXPECT_TRUE(form.isVerifyCardId());
    EXPECT_EQ(requestsTo(RequestHttpEngine::userInfoPath), 1u);
    EXPECT_EQ(requestsTo(JOVCashOutSetModel::requestPath), 1u);

    // Both refusals carry code 0 and empty data, so the message is all that tells a lapsed pass
    // from a balance that is too low.
    env.server().route(JOVWithdrawVC::applyPath, FakeReply::json(reply(0, {}, "身份验证已过期，请重新验证")));
    ASSERT_TRUE(ui.tap(*form.confirmBtn));
    ui.pump();
    EXPECT_EQ(toast(), "身份验证已过期，请重新验证");
    // The toast comes first, and within this second the check opens over the form.
    ui.advance(1);
    EXPECT_FALSE(form.isVerifyCardId());
    EXPECT_NE(dynamic_cast<VerifyCardIdViewController*>(ui.topScreen()), nullptr);
}

TEST_F(WithdrawFormTest, WithNoMethodOfferedNoApplicationCanBeSent)
{
    auto& form = open(settingsWith("0", "0"));
    EXPECT_EQ(form.selectedFunBtn, nullptr);
    EXPECT_EQ(form.alipayView, nullptr);
    passIdentityCheck();
    ui.advance(1.1);
    form.priceTF->setText("50");
    ASSERT_TRUE(ui.tap(*form.confirmBtn));
    ui.pump();
    // With no method selected, the amount passes and the tap ends at the real name. Under WeChat
    // that check is not made, and the application would have gone out.
    EXPECT_EQ(toast(), "请输入真实姓名");
    EXPECT_EQ(requestsTo(JOVWithdrawVC::applyPath), 0u);
}

TEST_F(WithdrawFormTest, ATapOnTheFormOutsideItsControlsClosesTheKeyboard)
{
    auto& form = open();
    ASSERT_TRUE(ui.tap(*form.alipayTF));
    ASSERT_TRUE(form.alipayTF->isFirstResponder());
    // A control takes its own tap: the field keeps the keyboard.
    ASSERT_TRUE(ui.tapText("微信"));
    ui.pump();
    EXPECT_TRUE(form.alipayTF->isFirstResponder());
    // Switches back, so that the Alipay rows are shown again and the frames taken below are those
    // of the full form.
    ASSERT_TRUE(ui.tapText("支付宝"));
    ui.pump();

    // The grey space under the button, the white of a card, a label: each ends editing.
    const Rect confirm = form.confirmBtn->frameInWindow();
    const Rect card = form.baseView->frameInWindow();
    // The first point is 20 below the button, the second 5 inside the card's lower right corner;
    // neither lies on a control.
    for (const Point empty : { Point { confirm.midX(), confirm.maxY() + 20 }, Point { card.maxX() - 5, card.maxY() - 5 } }) {
        // The tap before ended editing, so the field takes the keyboard again for each point;
        // otherwise the second check would pass without testing anything.
        ASSERT_TRUE(ui.tap(*form.priceTF));
        ASSERT_TRUE(form.priceTF->isFirstResponder());
        EXPECT_TRUE(ui.tapAt(empty));
        EXPECT_FALSE(form.priceTF->isFirstResponder()) << empty.x << ", " << empty.y;
    }
    ASSERT_TRUE(ui.tap(*form.real_nameTF));
    const auto* amountTitle = ui.findText("提现金额");
    ASSERT_NE(amountTitle, nullptr);
    const Rect title = amountTitle->frameInWindow();
    EXPECT_TRUE(ui.tapAt({ title.midX(), title.midY() }));
    EXPECT_FALSE(form.real_nameTF->isFirstResponder());
}

TEST_F(WithdrawFormTest, TheAlipayFieldsStartRightOfTheirLabels)
{
    auto& form = open();
    // Lays the views out before their frames are read.
    ui.pump();
    using design::w;
    // Labels 280 px wide, 30 px from the left; fields 56 px right of them, to 30 px from the right.
    for (const auto* field : { form.real_nameTF.get(), form.alipayTF.get() }) {
        // The left edge is 30 + 280 + 56 = 366 design pixels, each part scaled by w; the right
        // edge keeps 30 clear of the enclosing view.
        EXPECT_NEAR(field->frame().x(), w(30) + w(280) + w(56), 0.01);
        EXPECT_NEAR(field->frame().maxX(), form.alipayView->frame().width() - w(30), 0.01);
    }
}
