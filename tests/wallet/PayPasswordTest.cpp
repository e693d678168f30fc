/*
 * Drives the payment password screen with simulated touches against a fake server, and checks what
 * it shows, what it sends and when it closes. The fixture logs in and gives the picture, SMS and
 * update routes succeeding replies; a test then opens the screen, fills its rows and taps submit.
 * Opening replaces the shared screen pointer, so the helpers that fill, submit and judge the
 * button act on the screen opened last. A test that wants another outcome replaces a route or
 * holds replies before the step that sends the request.
 */
#include "account/CodeRequest.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/core/Application.h"
#include "platform/core/Environment.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "tests/support/DoubleTap.h"
#include "tests/wallet/WalletScreenTest.h"
#include "wallet/JOVPayPWDVC.h"
#include "web/JOVWkWebViewVC.h"

#include <array>

using namespace platform::ui;
using namespace wallet_test;
using platform::testing::FakeReply;

namespace {

class PayPasswordTest : public WalletScreenTest {
protected:
    // Runs anew for each test, so a route that one test replaced is back to its success reply in
    // the next.
    PayPasswordTest()
    {
        logIn();
        env.server().route("user/imageVerify", FakeReply::bytes(captchaPicture(), "image/png"));
        env.server().route("user/send_sms", FakeReply::json(reply(200, {}, "发送成功")));
        env.server().route(JOVPayPWDVC::updatePath, FakeReply::json(reply(200, {}, "设置成功")));
    }

    // The phone is saved before the screen is made, because the screen fills its first row from
    // the saved login info; "" leaves that row to be typed. The fixture shares ownership of the
    // screen, so the returned reference outlives a pop, but the next call gives that share up:
    // don't use an older reference after it.
    JOVPayPWDVC& open(const char* phone = "13800138000")
    {
        JOVLoginInfoTools::saveUserInfo({ { "phone", phone } });
        screen = push(std::make_shared<JOVPayPWDVC>());
        return *screen;
    }

    // Types into every row that is still empty.
    void fill(const std::string& imgCode, const std::string& code, const std::string& loginPassword, const std::string& payPassword)
    {
        // The phone row is left out, since it is either filled from the cache or typed by the test
        // itself.
        const std::pair<TextField*, const std::string*> rows[] = { { screen->imgCodeTF.get(), &imgCode }, { screen->codeTF.get(), &code },
            { screen->loginPWDTF.get(), &loginPassword }, { screen->payPWDTF.get(), &payPassword } };
        for (const auto& [field, text] : rows) {
            // An empty argument skips its row, so fill("", ...) completes a form whose picture
            // code was typed earlier. A failed ASSERT here ends this helper and not the calling
            // test, which carries on with the rows as they are.
            if (field->text().empty() && !text->empty()) {
                ASSERT_TRUE(ui.type(*field, *text));
            }
        }
    }

    // A tap on a disabled button reports false, so this also asserts that submit was enabled. The
    // pump lets the screen handle the tap and its reply before the caller reads the toast or the
    // requests.
    void tapSubmit()
    {
        ASSERT_TRUE(ui.tap(*screen->submitBtn));
        ui.pump();
    }

    // Opening the screen already asks for one picture, so a test that expects one refresh compares
    // with 2, not 1.
    std::size_t pictures() { return requestsTo("user/imageVerify"); }

    // Both the flag and the colour must match. This is not the opposite of looksDisabled: a button
    // whose flag and colour disagree satisfies neither.
    bool looksEnabled() const
    {
        return screen->submitBtn->isEnabled() && screen->submitBtn->backgroundColor() == JOVToolClass::getColorWithHexString("#2089FE", 1);
    }
    bool looksDisabled() const
    {
        return !screen->submitBtn->isEnabled() && screen->submitBtn->backgroundColor() == JOVToolClass::getColorWithHexString("#3C93FF", 0.46);
    }

    std::shared_ptr<JOVPayPWDVC> screen;
};

} // namespace

TEST_F(PayPasswordTest, ABoundPhoneFillsTheFirstRowClosedToTouchesAndTheFormWaitsForTheRest)
{
    auto& pay = open();
    EXPECT_EQ(pay.bTitleLab->text(), "支付密码");
    for (const char* placeholder : { "输入登录密码", "支付密码（6-15位字母或数字组合）" })
        EXPECT_NE(ui.findText(placeholder), nullptr) << placeholder;
    // The picture code row and the SMS code row share this placeholder, hence two.
    EXPECT_EQ(ui.findAllText("输入验证码").size(), 2u);
    const TextField* fields[] = { pay.phoneTF.get(), pay.imgCodeTF.get(), pay.codeTF.get(), pay.loginPWDTF.get(), pay.payPWDTF.get() };
    // Tags run from 0 to 4 in row order, the order that also indexes imgViewMutArr and
    // tfTextMutArr. Rows 3 and 4, the two passwords, hide their text.
    for (int row = 0; row < JOVPayPWDVC::rowCount; ++row) {
        EXPECT_EQ(fields[row]->tag(), row);
        EXPECT_EQ(fields[row]->isSecureTextEntry(), row >= 3) << row;
    }
    EXPECT_EQ(pay.phoneTF->text(), "13800138000");
    EXPECT_FALSE(pay.phoneTF->isUserInteractionEnabled());
    // The result is ignored on purpose: what matters is that the closed row does not take the
    // keyboard.
    ui.tap(*pay.phoneTF);
    EXPECT_FALSE(pay.phoneTF->isFirstResponder());
    // Nobody edited this row, so the cached phone has to select the icon and enter the tracked
    // texts by itself; otherwise the other four rows could never complete the form.
    EXPECT_TRUE(pay.imgViewMutArr[0]->isSelected());
    EXPECT_EQ(pay.tfTextMutArr[0], "13800138000");
    EXPECT_TRUE(looksDisabled());
    EXPECT_EQ(pictures(), 1u);
    EXPECT_EQ(ui.findTag(JOVPayPWDVC::imgCodeBtnTag), pay.imgCodeBtn.get());
    EXPECT_NE(pay.imgCodeBtn->image(ControlState::normal), nullptr);
    EXPECT_EQ(pay.codeBtn->currentTitle(), "获取验证码");
    EXPECT_NE(ui.findText("快捷登录无登录密码？联系客服>"), nullptr);
    ui.screenshotNamed("pay-password");

    // Without a cached phone the row is the user's to fill.
    ASSERT_TRUE(ui.tap(*pay.bBackBtn));
    ui.pump();
    auto& bare = open("");
    EXPECT_EQ(bare.phoneTF->text(), "");
    EXPECT_NE(ui.findText("输入绑定手机号"), nullptr);
    EXPECT_TRUE(bare.phoneTF->isUserInteractionEnabled());
    EXPECT_FALSE(bare.imgViewMutArr[0]->isSelected());
    ASSERT_TRUE(ui.type(*bare.phoneTF, "13900139000"));
    EXPECT_TRUE(bare.imgViewMutArr[0]->isSelected());
}

TEST_F(PayPasswordTest, EachEditSelectsItsIconAndFiveTextsEnableSubmitUntilOneIsCleared)
{
    auto& pay = open();
    ASSERT_TRUE(ui.type(*pay.imgCodeTF, "2468"));
    EXPECT_TRUE(pay.imgViewMutArr[1]->isSelected());
    EXPECT_FALSE(pay.imgViewMutArr[2]->isSelected());
    // The picture code is in already, so it is passed empty. These three texts, the typed code and
    // the cached phone make the five.
    fill("", "123456", "game1234", "pay123");
    EXPECT_TRUE(looksEnabled());
    ui.screenshotNamed("pay-password-filled");

    ASSERT_TRUE(ui.clear(*pay.codeTF));
    EXPECT_FALSE(pay.imgViewMutArr[2]->isSelected());
    EXPECT_TRUE(looksDisabled());
    // One character is enough: the button looks at whether each row has text, and the format is
    // checked when submit is tapped.
    ASSERT_TRUE(ui.type(*pay.codeTF, "1"));
    EXPECT_TRUE(looksEnabled());

    // A text set by code is no edit: neither the tracked text nor the button changes.
    pay.loginPWDTF->setText("");
    EXPECT_EQ(pay.tfTextMutArr[3], "game1234");
    EXPECT_TRUE(looksEnabled());
}

TEST_F(PayPasswordTest, TheCodeButtonChecksThePhoneThenThePictureAndCountsDownAfterASentCode)
{
    // Ten digits, one short, while the picture code is empty as well: both checks would fail, so
    // the toast shows which runs first.
    auto& pay = open("1380013800");
    ASSERT_TRUE(ui.tap(*pay.codeBtn));
    ui.pump();
    EXPECT_EQ(toast(), "请输入11位手机号码") << "the phone comes before the empty picture code";
    // The toast lasts a second and keeps taps from what lies under it, so the clock passes it
    // before the back button is tapped.
    ui.advance(1.1);
    ASSERT_TRUE(ui.tap(*pay.bBackBtn));
    ui.pump();

    auto& bound = open();
    ASSERT_TRUE(ui.tap(*bound.codeBtn));
    ui.pump();
    EXPECT_EQ(toast(), "图片验证码不能为空");
    EXPECT_EQ(requestsTo("user/send_sms"), 0u);
    ui.advance(1.1);

    ASSERT_TRUE(ui.type(*bound.imgCodeTF, "2468"));
    ASSERT_TRUE(ui.tap(*bound.codeBtn));
    ui.pump();
    const auto* sent = env.server().lastRequestTo("user/send_sms");
    ASSERT_NE(sent, nullptr);
    // The phone goes out twice, as phone and as account. The whole map is compared, so an extra
    // field fails the test as much as a missing one.
    EXPECT_EQ(ownFields(sent->fieldMap()), (std::map<std::string, std::string> { { "phone", "13800138000" }, { "account", "13800138000" },
                                               { "reg", "6" }, { "img_verify_code", "2468" } }));
    EXPECT_EQ(toast(), "发送成功");
    EXPECT_FALSE(bound.codeBtn->isEnabled());
    EXPECT_EQ(bound.codeBtn->currentTitle(), "60s后重新获取");
    EXPECT_EQ(bound.secondsCountDown(), 60);
    // The count starts at 60, so 59 ticks leave "1s" with the button still disabled, and the
    // sixtieth brings the title back and enables it.
    ui.advance(59);
    EXPECT_EQ(bound.codeBtn->currentTitle(), "1s后重新获取");
    EXPECT_FALSE(bound.codeBtn->isEnabled());
    ui.advance(1);
    EXPECT_EQ(bound.codeBtn->currentTitle(), "获取验证码");
    EXPECT_TRUE(bound.codeBtn->isEnabled());
    EXPECT_EQ(bound.imgCodeTF->text(), "2468");
}

// A tap while a code request is out sends nothing; a code asked for again once the first was accepted
// restarts the one count at sixty.
TEST_F(PayPasswordTest, TwoAcceptedRequestsRestartTheOneCountAtSixty)
{
    auto& pay = open();
    ASSERT_TRUE(ui.type(*pay.imgCodeTF, "2468"));
    // Set after the screen has opened, so the first picture has been answered and the SMS replies
    // are the ones held.
    env.server().setHoldsReplies(true);
    // The button stays enabled while its request is under way, but sends nothing more.
    ASSERT_TRUE(ui.tap(*pay.codeBtn));
    ui.pump();
    EXPECT_TRUE(pay.codeBtn->isEnabled());
    ASSERT_TRUE(ui.tap(*pay.codeBtn));
    ui.pump();
    ASSERT_EQ(env.server().heldReplyCount("user/send_sms"), 1u);

    env.server().deliverHeldReply("user/send_sms", 0);
    ui.pump();
    ui.advance(10);
    EXPECT_EQ(pay.codeBtn->currentTitle(), "50s后重新获取");
    // The button is disabled during the count, so the second request is made by calling the method
    // directly.
    pay.requestForkUserSendSms();
    ui.pump();
    // A delivered reply leaves the held list, so the second request's reply is at index 0 again.
    env.server().deliverHeldReply("user/send_sms", 0);
    ui.pump();
    EXPECT_EQ(pay.codeBtn->currentTitle(), "60s后重新获取");
    // Were the first timer still running beside the second, one second would take 60 down to 58
    // instead of 59.
    ui.advance(1);
    EXPECT_EQ(pay.codeBtn->currentTitle(), "59s后重新获取") << "one timer, one second a tick";
    ui.advance(59);
    EXPECT_EQ(pay.codeBtn->currentTitle(), "获取验证码");
}

TEST_F(PayPasswordTest, ARefusedCodeBringsANewPictureKeepsTheTypedOneAndAFailedPictureIsRetriedByATap)
{
    auto& pay = open();
    env.server().route("user/send_sms", FakeReply::json(reply(0, {}, "图片验证码错误")));
    ASSERT_TRUE(ui.type(*pay.imgCodeTF, "9999"));
    ASSERT_TRUE(ui.tap(*pay.codeBtn));
    ui.pump();
    EXPECT_EQ(toast(), "图片验证码错误");
    // One picture from opening and one from the refusal. The typed code stays in its row even
    // though it belonged to the picture just replaced.
    EXPECT_EQ(pictures(), 2u);
    EXPECT_EQ(pay.imgCodeTF->text(), "9999");
    EXPECT_TRUE(pay.codeBtn->isEnabled());
    EXPECT_EQ(pay.codeBtn->currentTitle(), "获取验证码");
    ui.advance(1.1);

    // A lost answer: the code may be on its way, and the picture is spent all the same; the countdown
    // holds a second code back.
    env.server().route("user/send_sms", FakeReply::transportFailure());
    ASSERT_TRUE(ui.tap(*pay.codeBtn));
    ui.pump();
    EXPECT_EQ(toast(), CodeRequest::maybeSent);
    // The third picture. The lost answer is treated like a refusal here, but like a sent code for
    // the button, which is disabled by the countdown.
    EXPECT_EQ(pictures(), 3u);
    EXPECT_FALSE(pay.codeBtn->isEnabled());
    ui.advance(1.1);

    // An empty body with status 500 gives no image, and the old picture must go too, since the
    // button would otherwise show one that no longer counts.
    env.server().route("user/imageVerify", FakeReply::text("", 500));
    ASSERT_TRUE(ui.tap(*pay.imgCodeBtn));
    ui.pump();
    EXPECT_EQ(pay.imgCodeBtn->image(ControlState::normal), nullptr);
    env.server().route("user/imageVerify", FakeReply::bytes(captchaPicture(), "image/png"));
    ASSERT_TRUE(ui.tap(*pay.imgCodeBtn));
    ui.pump();
    EXPECT_NE(pay.imgCodeBtn->image(ControlState::normal), nullptr);
    // Opening, the refusal, the lost answer, the failed tap and the tap that worked: 1 + 1 + 1 + 1
    // + 1 = 5.
    EXPECT_EQ(pictures(), 5u);
}

TEST_F(PayPasswordTest, AnOvertakenPictureIsDropped)
{
    // Held before the screen opens, so that its own first picture request is still waiting when
    // the tap asks for another.
    env.server().setHoldsReplies(true);
    auto& pay = open();
    ASSERT_TRUE(ui.tap(*pay.imgCodeBtn));
    ui.pump();
    ASSERT_EQ(env.server().heldReplyCount("user/imageVerify"), 2u);
    // Index 1 is the reply to the later request. It arrives first, and the older one that follows
    // must not replace it.
    env.server().deliverHeldReply("user/imageVerify", 1);
    ui.pump();
    // Both replies carry the same bytes, so the image pointer is kept for comparison; looking at
    // the picture's content would tell nothing.
    const auto newest = pay.imgCodeBtn->image(ControlState::normal);
    ASSERT_NE(newest, nullptr);
    env.server().deliverHeldReply("user/imageVerify", 0);
    ui.pump();
    EXPECT_EQ(pay.imgCodeBtn->image(ControlState::normal), newest);
}

TEST_F(PayPasswordTest, SubmitShowsOnlyTheFirstFailingCheckAndSendsNothing)
{
    // The checks run in the order phone, code, login password, payment password, and the rows show
    // it: the first is wrong in all four yet expects just the phone's message. The lengths sit
    // right outside 6 to 15: "game1" and "pay12" have 5 characters, "game12345678901x" and
    // "pay1234567890123" have 16. "pay_123" and the one with ideographs are long enough and fail
    // on their characters.
    const struct {
        const char* phone;
        const char* code;
        const char* loginPassword;
        const char* payPassword;
        const char* message;
    } cases[] = {
        { "1380013800", "", "x", "_", "请输入11位手机号码" },
        { "138001380001", "123456", "game1234", "pay123", "请输入11位手机号码" },
        { "13800138000", "", "x", "_", "请输入验证码" },
        { "13800138000", "123456", "game1", "_", "密码由6-15位字母或数字组合" },
        { "13800138000", "123456", "game12345678901x", "pay123", "密码由6-15位字母或数字组合" },
        { "13800138000", "123456", "game1234", "pay12", "支付密码为6-15位字母或数字组合" },
        { "13800138000", "123456", "game1234", "pay_123", "支付密码为6-15位字母或数字组合" },
        { "13800138000", "123456", "game1234", "支付密码1234", "支付密码为6-15位字母或数字组合" },
        { "13800138000", "123456", "game1234", "pay1234567890123", "支付密码为6-15位字母或数字组合" },
    };
    for (const auto& each : cases) {
        // Opened without a cached phone, because a filled phone row would refuse the typing on the
        // next line.
        auto& pay = open("");
        ASSERT_TRUE(ui.type(*pay.phoneTF, each.phone));
        fill("2468", each.code, each.loginPassword, each.payPassword);
        // Rows with an empty code leave submit disabled, and the tap would then be refused before
        // any check ran.
        pay.submitBtn->setEnabled(true); // the checks, whatever the button's state
        tapSubmit();
        EXPECT_EQ(toast(), each.message) << each.phone << " " << each.code << " " << each.loginPassword << " " << each.payPassword;
        ui.advance(1.1);
        ASSERT_TRUE(ui.tap(*pay.bBackBtn));
        ui.pump();
    }
    EXPECT_EQ(requestsTo(JOVPayPWDVC::updatePath), 0u);
}

TEST_F(PayPasswordTest, TheFiveFieldsAreSentAndSuccessClosesTheScreenASecondLater)
{
    open();
    // Any six to fifteen characters make a login password, ideographs and signs too.
    fill("2468", "123456", "登录_密码 1", "Pay123abc");
    tapSubmit();
    const auto* sent = env.server().lastRequestTo(JOVPayPWDVC::updatePath);
    ASSERT_NE(sent, nullptr);
    // The login password travels as old_password, and the picture code is not sent, as it has
    // served for the SMS request. The seven characters of the login password include signs and a
    // space, which the payment password would not be allowed.
    EXPECT_EQ(ownFields(sent->fieldMap()), (std::map<std::string, std::string> { { "phone", "13800138000" }, { "code", "123456" },
                                               { "pay_password", "Pay123abc" }, { "old_password", "登录_密码 1" },
                                               { "code_type", "pay_password" } }));
    EXPECT_EQ(toast(), "支付密码设置成功");
    // 0.9 and then 0.2 more put the two looks on either side of the one-second close.
    ui.advance(0.9);
    EXPECT_EQ(ui.topScreen(), screen.get());
    ui.advance(0.2);
    EXPECT_EQ(ui.topScreen(), root.get());
}

TEST_F(PayPasswordTest, ARefusalKeepsEveryFieldAndTheScreen)
{
    auto& pay = open();
    env.server().route(JOVPayPWDVC::updatePath, FakeReply::json(reply(0, {}, "登录密码错误")));
    fill("2468", "123456", "game9999", "pay123");
    tapSubmit();
    EXPECT_EQ(toast(), "登录密码错误");
    // Well past the second after which a success would have closed the screen.
    ui.advance(2);
    EXPECT_EQ(ui.topScreen(), screen.get());
    const std::array<std::string, JOVPayPWDVC::rowCount> typed { "13800138000", "2468", "123456", "game9999", "pay123" };
    EXPECT_EQ(pay.tfTextMutArr, typed);
    EXPECT_EQ(pay.payPWDTF->text(), "pay123");
    EXPECT_EQ(pay.loginPWDTF->text(), "game9999");
    EXPECT_TRUE(looksEnabled());

    // A refusal without a message still has to tell the user something, so the screen falls back
    // to its general error text.
    env.server().route(JOVPayPWDVC::updatePath, FakeReply::json({ { "code", 0 }, { "msg", nullptr } }));
    tapSubmit();
    EXPECT_EQ(toast(), "出现了一个未知错误，请稍后再试哦");
}

TEST_F(PayPasswordTest, LeavingStopsTheCountdownAndALateCloseNeverPopsAnotherScreen)
{
    // Gone during the count: no tick reaches the screen any more.
    auto& counting = open();
    ASSERT_TRUE(ui.type(*counting.imgCodeTF, "2468"));
    ASSERT_TRUE(ui.tap(*counting.codeBtn));
    ui.pump();
    // Five and a half seconds give five ticks, 60 to 55, and the half keeps the back tap clear of
    // a tick.
    ui.advance(5.5);
    ASSERT_TRUE(ui.tap(*counting.bBackBtn));
    ui.pump();
    ui.advance(60);
    EXPECT_EQ(counting.codeBtn->currentTitle(), "55s后重新获取");
    EXPECT_EQ(counting.secondsCountDown(), 55);

    // A code sent after the user left starts no count.
    auto& late = open();
    ASSERT_TRUE(ui.type(*late.imgCodeTF, "2468"));
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(*late.codeBtn));
    ui.pump();
    // Leaves while the SMS request is still out, so its success reaches a screen that is no longer
    // shown.
    ASSERT_TRUE(ui.swipeBack());
    ui.pump();
    // This lets later requests through, but the reply already held still has to be delivered by
    // hand.
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply("user/send_sms", 0);
    ui.pump();
    EXPECT_EQ(late.secondsCountDown(), 0);
    EXPECT_EQ(late.codeBtn->currentTitle(), "获取验证码");
    ui.advance(1.1);

    // Success, then the user goes back within the second: the screen below stays.
    auto below = std::make_shared<ViewController>();
    // A plain screen between root and the form makes a second, mistaken pop visible: the top would
    // then be root instead of this one.
    stack->pushViewController(below, false);
    open();
    fill("2468", "123456", "game1234", "pay123");
    tapSubmit();
    // Under the toast, only the edge swipe goes back.
    ASSERT_TRUE(ui.swipeBack());
    // The close was due one second after the success, so by now it has either been dropped or
    // popped the wrong screen.
    ui.advance(1.5);
    EXPECT_EQ(ui.topScreen(), below.get());

    // Success, then a page opened over the screen within the second: that page stays.
    open();
    env.server().setHoldsReplies(true);
    fill("2468", "123456", "game1234", "pay123");
    tapSubmit();
    auto over = std::make_shared<ViewController>();
    // Pushed while the update is still out, so the success arrives with another page on top and
    // its delayed close must not pop that page.
    stack->pushViewController(over, false);
    ui.pump();
    env.server().deliverHeldReply(JOVPayPWDVC::updatePath, 0);
    ui.pump();
    ui.advance(1.5);
    EXPECT_EQ(ui.topScreen(), over.get());
    EXPECT_EQ(stack->viewControllers().size(), 4u) << "root, the screen below, this screen, the page over it";
}

TEST_F(PayPasswordTest, TheServiceLinkOpensThePageWhenTheSwitchIsOneElseTheQQChat)
{
    auto& application = *platform::core::Environment::current().application;
    // Lets the app find a handler for the chat's scheme, which the second half of the test opens.
    application.setCanOpenScheme("mqq", true);
    JOVLoginInfoTools::saveIndexAppInfo({ { "app_kzkf_switch", "1" }, { "app_kzkf_url", "http://box.example/kefu" }, { "qq", "800012345" } });
    auto& pay = open();
    // Typing gives the code row the keyboard, so the check after the tap can show that the link
    // ends editing.
    ASSERT_TRUE(ui.type(*pay.codeTF, "12"));
    ASSERT_TRUE(ui.tap(*pay.serviceBtn));
    ui.pump();
    EXPECT_FALSE(pay.codeTF->isFirstResponder());
    auto* service = dynamic_cast<JOVWkWebViewVC*>(stack->topViewController());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->urlStr(), "http://box.example/kefu");
    EXPECT_EQ(service->titleStr(), "客服中心");
    EXPECT_TRUE(application.openedURLs().empty());

    JOVLoginInfoTools::saveIndexAppInfo({ { "app_kzkf_switch", "0" }, { "qq", "800012345" } });
    auto& chat = open();
    ASSERT_TRUE(ui.tap(*chat.serviceBtn));
    ui.pump();
    EXPECT_EQ(stack->topViewController(), screen.get());
    // The first half opened no URL, so the single entry comes from this tap; its uin is the saved
    // qq value.
    ASSERT_EQ(application.openedURLs().size(), 1u);
    EXPECT_EQ(application.openedURLs().back().url, "mqq://im/chat?chat_type=wpa&uin=800012345&version=1&src_type=web");
}

TEST_F(PayPasswordTest, ADoubleTapOnSubmitSetsThePasswordOnce)
{
    open();
    fill("2468", "123456", "game1234", "Pay123abc");
    // The count covers the update route alone: one request means the second tap was swallowed.
    EXPECT_EQ(requestsOfADoubleTap(env, JOVPayPWDVC::updatePath, [&] { tapSubmit(); }), 1u);
    EXPECT_EQ(toast(), "支付密码设置成功");
}

// No answer of the server tells whether a payment password was set, and one set used the code up: a
// lost update is told as maybe made, not as a failure, and the code field is emptied, so that the way
// to set it again is a new code rather than the spent one refused as wrong.
TEST_F(PayPasswordTest, ALostUpdateIsToldAsMaybeSetAndWantsANewCode)
{
    auto& pay = open();
    env.server().route(JOVPayPWDVC::updatePath, FakeReply::transportFailure());
    fill("2468", "123456", "game1234", "pay123");
    tapSubmit();
    EXPECT_EQ(toast(), JOVPayPWDVC::maybeSet);
    EXPECT_EQ(pay.codeTF->text(), "");
    EXPECT_FALSE(looksEnabled());
    // A success would have closed the screen within this time; an unknown outcome leaves it open.
    ui.advance(1.5);
    EXPECT_EQ(ui.topScreen(), screen.get());
    EXPECT_FALSE(ui.tap(*pay.submitBtn)) << "the button waits for a code";
    EXPECT_EQ(requestsTo(JOVPayPWDVC::updatePath), 1u);
}

// An update answered after a log-out belongs to the account left: no word of success, no close.
TEST_F(PayPasswordTest, AnUpdateAnsweredAfterALogOutChangesNothing)
{
    open();
    fill("2468", "123456", "game1234", "pay123");
    // Held so that the log-out falls between the request and its answer, which is a success and
    // would otherwise show a toast and close the screen.
    env.server().setHoldsReplies(true);
    tapSubmit();
    JOVLoginInfoTools::removeLoginInfo();
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(JOVPayPWDVC::updatePath, 0);
    ui.pump();
    EXPECT_EQ(toast(), "");
    ui.advance(1.5);
    EXPECT_EQ(ui.topScreen(), screen.get());
}
