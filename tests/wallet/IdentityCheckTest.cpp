/*
 * Checks the identity screen, which proves a user by a code sent to the phone or the email and
 * reports the outcome to the form that opened it. The fixture logs in, answers every request with
 * success by default and records each reported outcome; a test that needs a refusal or a lost
 * answer replaces that one route. The phone and email saved for the user decide which panel comes
 * first and whether a link to the other one is offered. From there a test types codes, sends or
 * confirms them, and reads the toast, the requests and the outcomes. Held replies serve for
 * answers that arrive after the user has gone back or logged out.
 */
#include "account/CodeRequest.h"
#include "foundation/ui/DesignUnits.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "tests/wallet/WalletScreenTest.h"
#include "wallet/VerifyCardIdViewController.h"

using namespace platform::ui;
using namespace wallet_test;
using platform::testing::FakeReply;

namespace {

class IdentityCheckTest : public WalletScreenTest {
protected:
    IdentityCheckTest()
    {
        logIn();
        env.server().route("user/imageVerify", FakeReply::bytes(captchaPicture(), "image/png"));
        env.server().route("user/send_sms", FakeReply::json(reply(200, {}, "发送成功")));
        env.server().route(VerifyCardIdViewController::emailCodePath, FakeReply::json(reply(200, {}, "发送成功")));
        env.server().route(VerifyCardIdViewController::verifyPath, FakeReply::json(reply(200, {}, "验证成功")));
    }

    // An empty phone or email stands for a user who has none. The user info is saved before the
    // screen is made because the screen chooses its panels from it. Each call points the fixture
    // at the new screen, and references to an earlier one should not be used after that.
    VerifyCardIdViewController& open(const char* phone, const char* email)
    {
        JOVLoginInfoTools::saveUserInfo({ { "phone", phone }, { "email", email } });
        auto check = std::make_shared<VerifyCardIdViewController>();
        check->setVerifyBlock([this](long outcome) {
            outcomes.push_back(outcome);
            // Compares with the fixture's current screen at the time of the report, which is how a
            // test can tell whether the report came before the pop.
            onTopAtOutcome.push_back(ui.topScreen() == screen.get());
        });
        screen = push(check);
        return *screen;
    }

    // Counts requests, not pictures shown, so a failed one counts too.
    std::size_t pictures() { return requestsTo("user/imageVerify"); }

    std::shared_ptr<VerifyCardIdViewController> screen;
    std::vector<long> outcomes;
    // Grows together with outcomes, one entry for each report. Tests that clear outcomes leave
    // this one as it is, so the two match by index just as long as neither has been cleared.
    std::vector<bool> onTopAtOutcome;
};

} // namespace

TEST_F(IdentityCheckTest, MasksNeverReadOutsideTheirText)
{
    // The mask keeps the first three characters and whatever follows the seventh. "13800138" has
    // eight, so the last "8" stays and gives "138****8"; "1380013" has nothing after the seventh
    // and ends in the stars.
    const std::pair<const char*, const char*> phones[] = { { "13800138000", "138****8000" }, { "1380013", "138****" },
        { "12", "12****" }, { "", "****" }, { "13800138", "138****8" } };
    for (const auto& [phone, masked] : phones)
        EXPECT_EQ(VerifyCardIdViewController::maskedPhone(Text(phone)), masked) << phone;
    const std::pair<const char*, const char*> emails[] = { { "wanjia2024@example.com", "w****4@example.com" },
        { "a@b.cn", "a****a@b.cn" }, { "@b.cn", "@****@b.cn" }, { "noatsign", "n****" }, { "", "****" },
        { "小鱼@例子.cn", "小****鱼@例子.cn" } };
    for (const auto& [email, masked] : emails)
        EXPECT_EQ(VerifyCardIdViewController::maskedEmail(Text(email)), masked) << email;
}

TEST_F(IdentityCheckTest, APhoneOnlyShowsThePhonePanelWithAPictureAndNoLink)
{
    auto& check = open("13800138000", "");
    EXPECT_EQ(check.bTitleLab->text(), "验证身份");
    EXPECT_TRUE(check.isVerifyPhone());
    ASSERT_NE(check.verifyPhoneSubView, nullptr);
    // The panel of a path the user does not have is never built, so its pointer stays null.
    EXPECT_EQ(check.verifyEmailSubView, nullptr);
    EXPECT_NE(ui.findTextContaining("138****8000"), nullptr);
    EXPECT_EQ(ui.findText("邮箱验证>"), nullptr);
    EXPECT_EQ(pictures(), 1u);
    EXPECT_NE(check.imgCodeBtn->image(ControlState::normal), nullptr);
    ui.screenshotNamed("identity-check-phone");
}

TEST_F(IdentityCheckTest, AnEmailOnlyShowsTheEmailPanelWithoutPictureOrLink)
{
    auto& check = open("", "xiaoyu88@example.com");
    EXPECT_FALSE(check.isVerifyPhone());
    ASSERT_NE(check.verifyEmailSubView, nullptr);
    EXPECT_EQ(check.verifyPhoneSubView, nullptr);
    EXPECT_NE(ui.findTextContaining("x****8@example.com"), nullptr);
    EXPECT_EQ(ui.findText("手机验证>"), nullptr);
    // The picture belongs to the phone panel, so opening on the email path must not fetch one.
    EXPECT_EQ(pictures(), 0u);

    ASSERT_TRUE(ui.type(*check.emailCodeField, "123456"));
    ASSERT_TRUE(ui.tap(*check.emailCodeBtn));
    ui.pump();
    const auto* sent = env.server().lastRequestTo(VerifyCardIdViewController::emailCodePath);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("email"), "xiaoyu88@example.com");
    EXPECT_EQ(sent->field("user_id"), "10001");
    EXPECT_EQ(sent->field("reg"), "5");
    EXPECT_EQ(sent->field("img_verify_code"), "123456");
    // The reply said "发送成功"; the toast is the screen's own wording.
    EXPECT_EQ(toast(), "验证码已发送");
}

TEST_F(IdentityCheckTest, SwitchingPathsKeepsEachPanelWithItsPictureTextsAndCountdown)
{
    auto& check = open("13800138000", "wanjia2024@example.com");
    ASSERT_TRUE(ui.type(*check.photoCodeField, "2468"));
    ASSERT_TRUE(ui.tap(*check.smsPhoneCodeBtn));
    ui.pump();
    const auto* sms = env.server().lastRequestTo("user/send_sms");
    ASSERT_NE(sms, nullptr);
    // Comparing the whole map also catches a field too many, not just a wrong or absent one.
    EXPECT_EQ(ownFields(sms->fieldMap()), (std::map<std::string, std::string> { { "phone", "13800138000" }, { "account", "13800138000" }, { "reg", "7" },
                                   { "img_verify_code", "2468" } }));
    EXPECT_EQ(check.smsPhoneCodeBtn->currentTitle(), "60s后重新获取");
    // Starts the countdown's sum: 1.1 s here and 5 s below make 6.1 s, which leaves 54 on the
    // button. Another 53 s make 59.1 s and leave 1, and the last second passes 60 and frees the
    // button.
    ui.advance(1.1);

    ASSERT_TRUE(ui.tapText("邮箱验证>"));
    ui.pump();
    EXPECT_FALSE(check.isVerifyPhone());
    // The panel is hidden, not removed, which is what keeps its typed text, picture and running
    // countdown for the way back.
    EXPECT_TRUE(check.verifyPhoneSubView->isHidden());
    ASSERT_TRUE(ui.tapText("手机验证>"));
    ui.pump();
    ui.advance(5);
    EXPECT_TRUE(check.isVerifyPhone());
    EXPECT_TRUE(check.verifyEmailSubView->isHidden());
    EXPECT_EQ(check.photoCodeField->text(), "2468");
    EXPECT_EQ(pictures(), 1u) << "the panel is kept, not built again";
    EXPECT_EQ(check.smsPhoneCodeBtn->currentTitle(), "54s后重新获取");
    // 60 … 1, then ready again.
    ui.advance(53);
    EXPECT_EQ(check.smsPhoneCodeBtn->currentTitle(), "1s后重新获取");
    EXPECT_FALSE(check.smsPhoneCodeBtn->isEnabled());
    ui.advance(1);
    EXPECT_EQ(check.smsPhoneCodeBtn->currentTitle(), "获取验证码");
    EXPECT_TRUE(check.smsPhoneCodeBtn->isEnabled());
}

TEST_F(IdentityCheckTest, ARefusedSmsBringsANewPictureAndKeepsTheTypedCode)
{
    auto& check = open("13800138000", "");
    // With the picture code empty the screen stops before any request, and no new picture is
    // fetched either.
    ASSERT_TRUE(ui.tap(*check.smsPhoneCodeBtn));
    ui.pump();
    EXPECT_EQ(toast(), "图片验证码不能为空");
    EXPECT_EQ(requestsTo("user/send_sms"), 0u);
    ui.advance(1.1);

    env.server().route("user/send_sms", FakeReply::json(reply(0, {}, "图片验证码错误")));
    ASSERT_TRUE(ui.type(*check.photoCodeField, "9999"));
    ASSERT_TRUE(ui.tap(*check.smsPhoneCodeBtn));
    ui.pump();
    EXPECT_EQ(toast(), "图片验证码错误");
    // One picture from opening the screen and one after the refusal.
    EXPECT_EQ(pictures(), 2u);
    EXPECT_EQ(check.photoCodeField->text(), "9999");
    // A refused send starts no countdown, so the user can try again at once.
    EXPECT_TRUE(check.smsPhoneCodeBtn->isEnabled());
    EXPECT_EQ(check.smsPhoneCodeBtn->currentTitle(), "获取验证码");

    // A picture that fails leaves the button empty; a tap on it, past the toast, tries again.
    ui.advance(1.1);
    env.server().route("user/imageVerify", FakeReply::text("", 500));
    ASSERT_TRUE(ui.tap(*check.imgCodeBtn));
    ui.pump();
    EXPECT_EQ(check.imgCodeBtn->image(ControlState::normal), nullptr);
    EXPECT_EQ(pictures(), 3u);
}

TEST_F(IdentityCheckTest, TheCodeOfThePathShownIsVerifiedAndSuccessReportsOneBeforeThePop)
{
    auto& check = open("13800138000", "wanjia2024@example.com");
    ASSERT_TRUE(ui.tapText("邮箱验证>"));
    // This code is typed on the email panel and left there, so the next confirm on the phone panel
    // would succeed if the screen mixed the two up.
    ASSERT_TRUE(ui.type(*check.emailCodeField, "123456"));
    ASSERT_TRUE(ui.tapText("手机验证>"));
    ASSERT_TRUE(ui.tapText("确定"));
    ui.pump();
    EXPECT_EQ(toast(), "验证码不能为空") << "the other path's code does not count";
    EXPECT_EQ(requestsTo(VerifyCardIdViewController::verifyPath), 0u);
    ui.advance(1.1);

    ASSERT_TRUE(ui.type(*check.smsCodeField, "654321"));
    ASSERT_TRUE(ui.tapText("确定"));
    ui.pump();
    const auto* verify = env.server().lastRequestTo(VerifyCardIdViewController::verifyPath);
    ASSERT_NE(verify, nullptr);
    // Both the phone and the email are sent whichever path is shown; verif_type says which of them
    // the code belongs to.
    EXPECT_EQ(ownFields(verify->fieldMap()), (std::map<std::string, std::string> { { "verif_type", "verify_phone" }, { "phone", "13800138000" },
                                      { "email", "wanjia2024@example.com" }, { "code", "654321" } }));
    EXPECT_EQ(outcomes, std::vector<long> { 1 });
    // The screen was still on top when it reported, so the form hears of the success before the
    // pop.
    EXPECT_EQ(onTopAtOutcome, std::vector<bool> { true });
    EXPECT_EQ(ui.topScreen(), root.get());
    EXPECT_FALSE(stack->lastTransitionAnimated());
    EXPECT_EQ(toast(), "");
}

// A check whose answer was lost may have passed and used the code up, and nothing the server answers
// tells: the user hears so, the code field is emptied, and the way on is a new code, not the spent one
// refused as wrong. Nothing is reported to the form.
TEST_F(IdentityCheckTest, ALostCheckWantsANewCode)
{
    auto& check = open("13800138000", "");
    env.server().route(VerifyCardIdViewController::verifyPath, FakeReply::transportFailure());
    ASSERT_TRUE(ui.type(*check.smsCodeField, "654321"));
    ASSERT_TRUE(ui.tapText("确定"));
    ui.pump();
    EXPECT_EQ(toast(), CodeRequest::maybeUsed);
    EXPECT_EQ(check.smsCodeField->text(), "");
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(ui.topScreen(), &check);
    ui.advance(1.1);
    ASSERT_TRUE(ui.tapText("确定"));
    ui.pump();
    EXPECT_EQ(toast(), "验证码不能为空");
    // Still the one request from before: with the field emptied, the second confirm sends nothing.
    EXPECT_EQ(requestsTo(VerifyCardIdViewController::verifyPath), 1u);
}

TEST_F(IdentityCheckTest, BackReportsZeroASwipeNothingAndALateSuccessStillReportsButPopsNothing)
{
    auto& check = open("13800138000", "");
    ASSERT_TRUE(ui.tap(*check.bBackBtn));
    ui.pump();
    EXPECT_EQ(outcomes, std::vector<long> { 0 });
    EXPECT_EQ(ui.topScreen(), root.get());

    outcomes.clear();
    open("13800138000", "");
    ASSERT_TRUE(ui.swipeBack());
    // Gives the swipe's transition time to end, so that a late report would be seen.
    ui.advance(1);
    EXPECT_TRUE(outcomes.empty());

    // A success that comes after the user left: the form hears it, nothing is popped.
    auto over = std::make_shared<ViewController>();
    auto& late = open("13800138000", "");
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.type(*late.smsCodeField, "123456"));
    ASSERT_TRUE(ui.tapText("确定"));
    ui.pump();
    ASSERT_TRUE(ui.tap(*late.bBackBtn));
    ui.pump();
    stack->pushViewController(over, false);
    ui.pump();
    // Going back has already reported a 0; clearing it leaves just what the late answer reports.
    outcomes.clear();
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(VerifyCardIdViewController::verifyPath, 0);
    ui.pump();
    EXPECT_EQ(outcomes, std::vector<long> { 1 });
    // A pop made for the late success would have taken this unrelated screen away instead.
    EXPECT_EQ(ui.topScreen(), over.get());
}

TEST_F(IdentityCheckTest, EachPanelsTipShowsItsWholeTextInTheHundredPixelsOfItsRow)
{
    auto& check = open("13800138000", "xiaoyu88@example.com");
    // The screen opens on the phone panel, and the tap on the link at the end of each round brings
    // up the panel for the next.
    for (const char* panel : { "手机", "邮箱" }) {
        SCOPED_TRACE(panel);
        ui.pump();
        auto* tip = dynamic_cast<Label*>(ui.findTextContaining(std::string(panel) + "上，请填写验证码"));
        ASSERT_NE(tip, nullptr);
        EXPECT_NEAR(tip->frame().height(), design::h(100), 0.01);
        EXPECT_EQ(tip->visibleLineCount(), 2);
        EXPECT_FALSE(tip->isTextTruncated());
        EXPECT_LE(tip->textRect().height(), tip->bounds().height());
        // The row under it starts 50 px lower, clear of the text.
        const Rect button = (check.isVerifyPhone() ? *check.imgCodeBtn : *check.emailCodeBtn).frameInWindow();
        // The tip's frame is 100 px high while the next row starts 50 px down, so the two frames
        // overlap; it is the text's own bottom edge, moved into window coordinates, that has to
        // stay above the button.
        EXPECT_GE(button.y(), tip->frameInWindow().y() + tip->textRect().maxY());
        ASSERT_TRUE(ui.tapText(check.isVerifyPhone() ? "邮箱验证>" : "手机验证>"));
    }
}

// A pass answered after a log-out belongs to the account left: the form is told nothing, and the
// screen stays.
TEST_F(IdentityCheckTest, APassAnsweredAfterALogOutIsNotReported)
{
    auto& check = open("13800138000", "");
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.type(*check.smsCodeField, "123456"));
    ASSERT_TRUE(ui.tapText("确定"));
    ui.pump();
    // The log-out falls between the request and its answer, so the pass arrives when its account
    // is no longer logged in.
    JOVLoginInfoTools::removeLoginInfo();
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(VerifyCardIdViewController::verifyPath, 0);
    ui.pump();
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(ui.topScreen(), screen.get());
    EXPECT_EQ(toast(), "");
}
