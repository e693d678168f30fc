/*
 * Drives the SMS login from its first captcha picture to a stored login or to the page that
 * chooses a password. It works in two stages. The code button sends phone and picture code to
 * user/send_sms, and success sets canNext and starts a sixty-second countdown. The login button
 * then passes the captcha step, checks the fields and canNext, and sends phone and SMS code to
 * user/phone_login. Refused and lost answers part ways: after a refusal the user may correct and
 * retry, while after a lost answer the screen acts as if the server had done its part.
 */
#include "account/CodeRequest.h"
#include "account/JOVSetPWDVC.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/graphics/Image.h"
#include "platform/sdk/SlideCaptcha.h"
#include "platform/ui/Button.h"
#include "tests/account/LoginScreenFixture.h"
#include "tests/support/DoubleTap.h"
#include "tests/support/LostAnswers.h"

#include <gmock/gmock.h>

using namespace login_test;
using namespace platform::ui;
using platform::graphics::Image;
using platform::sdk::SlideCaptchaView;

namespace {

// The reply for a number that has an account: is_register is "0" and a token comes along, so the
// login can be stored straight away.
const nlohmann::json phoneLoginData { { "token", "tk-phone" }, { "user_id", "10001" }, { "account", "wanjia2024" }, { "is_register", "0" } };

// Both requests succeed by default; a test that wants a refusal or a lost answer routes that path
// again before the tap.
class SmsLoginTest : public LoginScreenTest {
protected:
    SmsLoginTest()
    {
        env.server().route("user/send_sms", FakeReply::json(reply(200, {}, "发送成功")));
        env.server().route("user/phone_login", FakeReply::json(reply(200, phoneLoginData)));
    }

    // Sets all three fields at once, clearing each first, so an empty argument leaves its field
    // empty. It returns void because ASSERT_TRUE leaves the function it stands in; a failure here
    // ends the filling but not the calling test.
    void fill(JOVMsgLoginVC& sms, const std::string& phone, const std::string& picture, const std::string& code = "")
    {
        for (const auto& [field, text] : { std::pair { sms.accountTF, phone }, std::pair { sms.imgCodeTF, picture }, std::pair { sms.codeTF, code } }) {
            ASSERT_TRUE(ui.clear(*field));
            if (!text.empty()) {
                ASSERT_TRUE(ui.type(*field, text));
            }
        }
    }

    // A code sent for the demo phone, as a user does first.
    void sendCode(JOVMsgLoginVC& sms)
    {
        // The SMS code is typed before it is asked for. That works because a sent code leaves the
        // field alone and the screen goes by canNext, not by the text.
        fill(sms, "13800138000", "2468", "123456");
        ASSERT_TRUE(ui.tap(*sms.codeBtn));
        // Long enough for the toast to go, while the countdown keeps running, so the code button
        // is still disabled afterwards.
        ui.advance(1.5);
    }

    // Null while the button has no picture, which is how the tests notice a fetch that failed.
    std::shared_ptr<Image> picture(const JOVMsgLoginVC& sms) { return sms.imgCodeBtn->image(ControlState::normal); }
};

} // namespace

TEST_F(SmsLoginTest, OpensWithThreeRowsAFreshPictureAndADisabledLogin)
{
    auto sms = pushSms();
    EXPECT_EQ(sms->accountTF->placeholder(), "请输入手机号");
    EXPECT_EQ(sms->imgCodeTF->placeholder(), "请输入验证码");
    EXPECT_EQ(sms->codeTF->placeholder(), "请输入验证码");
    EXPECT_EQ(sms->accountTF->text(), "");
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(sms->btnViewMutArr[static_cast<std::size_t>(row)]->frame().height(), sms->btnViewMutArr[0]->frame().height());
        EXPECT_NE(ui.findTag(JOVLoginBaseVC::separatorTagBase + row), nullptr) << row;
    }
    // Rows top to bottom, 102 apart.
    EXPECT_NEAR(sms->btnViewMutArr[2]->frame().y() - sms->btnViewMutArr[1]->frame().maxY(), JOVToolClass::heightWithPX(102), 0.01);
    EXPECT_EQ(ui.findTag(JOVMsgLoginVC::imgCodeBtnTag), sms->imgCodeBtn.get());
    ASSERT_NE(picture(*sms), nullptr);
    // Opening the screen fetches exactly one picture, without a tap.
    EXPECT_EQ(requestsTo("user/imageVerify"), 1u);
    const auto fetch = env.server().requestsTo("user/imageVerify").front();
    // The picture is asked for with a plain GET, and its address carries no query.
    EXPECT_EQ(fetch.method, platform::net::HttpRequest::Method::get);
    EXPECT_EQ(fetch.url, "http://127.0.0.1:8650/app/user/imageVerify");
    EXPECT_EQ(sms->codeBtn->currentTitle(), "获取验证码");
    EXPECT_FALSE(sms->loginBtn->isEnabled());
    // canNext is false until a code has been asked for, and the login checks it apart from the
    // code field.
    EXPECT_FALSE(sms->canNext);
    for (const char* shown : { "登录", "账户密码登录", "注册" })
        EXPECT_NE(ui.findText(shown), nullptr) << shown;
    ui.screenshotNamed("sms-login");

    // Each tap on the picture fetches another.
    ASSERT_TRUE(ui.tap(*sms->imgCodeBtn));
    EXPECT_EQ(requestsTo("user/imageVerify"), 2u);
}

TEST_F(SmsLoginTest, EveryFieldKeepsElevenCharactersAndTheLoginWantsThePhoneAndTheSmsCode)
{
    auto sms = pushSms();
    // Thirteen digits and twelve letters are both cut to eleven. The last text stops at ten,
    // because ten digits and an emoji counting two would make twelve.
    fill(*sms, "1380013800012", "ABCDEFGHIJKL", "1234567890😀");
    EXPECT_EQ(sms->accountTF->text(), "13800138000");
    EXPECT_EQ(sms->imgCodeTF->text(), "ABCDEFGHIJK");
    // An emoji counts two and is never split.
    EXPECT_EQ(sms->codeTF->text(), "1234567890");
    EXPECT_TRUE(sms->loginBtn->isEnabled());
    EXPECT_EQ(sms->loginBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#2089FE", 1));

    // The picture code does not count for the button.
    fill(*sms, "138", "", "1");
    // Three digits and a single code character are enough: the button asks only whether both
    // fields hold text, and the length is checked after the tap.
    EXPECT_TRUE(sms->loginBtn->isEnabled());
    EXPECT_FALSE(sms->btnViewMutArr[1]->isSelected());
    EXPECT_TRUE(sms->btnViewMutArr[2]->isSelected());
    ASSERT_TRUE(ui.clear(*sms->codeTF));
    EXPECT_FALSE(sms->loginBtn->isEnabled());
    EXPECT_EQ(sms->loginBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#3C93FF", 0.46));
}

TEST_F(SmsLoginTest, TheCodeRequestChecksTheLengthAndThePictureCodeOnly)
{
    auto sms = pushSms();
    struct Case {
        const char* phone;
        const char* picture;
        const char* shown;
    };
    // The phone is checked before the picture code, so the row with both empty hears only about
    // the phone. Ten digits are refused like none.
    const Case refused[] = {
        { "1380013800", "2468", "请输入11位手机号码" },
        { "", "", "请输入11位手机号码" },
        { "13800138000", "", "图片验证码不能为空" },
    };
    for (const auto& [phone, code, shown] : refused) {
        fill(*sms, phone, code);
        ASSERT_TRUE(ui.tap(*sms->codeBtn));
        EXPECT_EQ(toast(), shown) << phone;
        // The checks come before the request, so a refused tap costs neither an SMS nor a picture.
        EXPECT_EQ(requestsTo("user/send_sms"), 0u);
        ui.advance(1.5);
    }
    // Letters pass: only the length counts here.
    fill(*sms, "abcdefghijk", "2468");
    ASSERT_TRUE(ui.tap(*sms->codeBtn));
    ASSERT_EQ(requestsTo("user/send_sms"), 1u);
    const auto* sent = env.server().lastRequestTo("user/send_sms");
    // The same number is sent under two names, phone and account, and the two must agree.
    EXPECT_EQ(sent->field("phone"), "abcdefghijk");
    EXPECT_EQ(sent->field("account"), "abcdefghijk");
    EXPECT_EQ(sent->field("reg"), "5");
    EXPECT_EQ(sent->field("img_verify_code"), "2468");
    EXPECT_FALSE(sms->accountTF->isFirstResponder());
}

TEST_F(SmsLoginTest, ASentCodeCountsDownSixtySecondsOnTheButton)
{
    auto sms = pushSms();
    fill(*sms, "13800138000", "2468");
    ASSERT_TRUE(ui.tap(*sms->codeBtn));
    EXPECT_EQ(toast(), "发送成功");
    // Set by the successful reply; the login refuses to go on without it.
    EXPECT_TRUE(sms->canNext);
    EXPECT_EQ(sms->codeBtn->currentTitle(), "60s后重新获取");
    EXPECT_FALSE(sms->codeBtn->isEnabled());
    ui.screenshotNamed("sms-login-countdown");
    ui.advance(1);
    EXPECT_EQ(sms->codeBtn->currentTitle(), "59s后重新获取");
    EXPECT_EQ(sms->secondsCountDown(), 59);
    // 59 minus 58 leaves 1, the last number shown.
    ui.advance(58);
    EXPECT_EQ(sms->codeBtn->currentTitle(), "1s后重新获取");
    EXPECT_FALSE(ui.tap(*sms->codeBtn));
    // At zero the first title returns at once, and "0s" is not shown.
    ui.advance(1);
    EXPECT_EQ(sms->codeBtn->currentTitle(), "获取验证码");
    EXPECT_TRUE(sms->codeBtn->isEnabled());
    // Five more seconds prove that the timer has ended; one still running would go on writing to
    // the title.
    ui.advance(5);
    EXPECT_EQ(sms->codeBtn->currentTitle(), "获取验证码");
    // Ready again: a second code starts a second countdown.
    ASSERT_TRUE(ui.tap(*sms->codeBtn));
    // The second round starts from 60 again and not from where the first one stopped.
    EXPECT_EQ(sms->codeBtn->currentTitle(), "60s后重新获取");
    EXPECT_EQ(requestsTo("user/send_sms"), 2u);
}

TEST_F(SmsLoginTest, ARefusedCodeRequestFetchesANewPictureBeforeItsMessage)
{
    auto sms = pushSms();
    const std::pair<FakeReply, std::string> refusals[] = {
        { FakeReply::json(reply(0, {}, "图片验证码错误")), "图片验证码错误" },
        { FakeReply::json({ { "code", 0 } }), JOVBaseTipsView::defaultTitle },
    };
    // The picture fetched on opening is already counted, so each refusal must add exactly one to
    // it.
    std::size_t pictures = requestsTo("user/imageVerify");
    for (const auto& [answer, shown] : refusals) {
        // The picture route is replaced while the refusal is being answered, so its check meets
        // only the fetch that follows the refusal. The answer is copied into the handler, which
        // the server keeps beyond this statement.
        env.server().route("user/send_sms", [this, answer = answer](const platform::testing::FakeRequest&) {
            // The toast must not be up yet when the new picture is asked for.
            env.server().route("user/imageVerify", [this](const platform::testing::FakeRequest&) {
                EXPECT_EQ(toast(), "");
                return FakeReply::bytes(captchaPicture(), "image/png");
            });
            return answer;
        });
        fill(*sms, "13800138000", "2468");
        ASSERT_TRUE(ui.tap(*sms->codeBtn));
        // The old picture is used up by a refused request, so the screen fetches the next one
        // without a tap.
        EXPECT_EQ(requestsTo("user/imageVerify"), ++pictures);
        EXPECT_EQ(toast(), shown);
        // No countdown starts after a refusal, so the user can try again as soon as the new
        // picture is typed.
        EXPECT_TRUE(sms->codeBtn->isEnabled());
        EXPECT_EQ(sms->codeBtn->currentTitle(), "获取验证码");
        EXPECT_FALSE(sms->canNext);
        // The typed text stays for the new picture.
        EXPECT_EQ(sms->imgCodeTF->text(), "2468");
        ui.advance(1.5);
    }
}

TEST_F(SmsLoginTest, TheLoginChecksComeAfterTheCaptchaInTheirOrder)
{
    // The switch has to be on before the screen is pushed, as it is fetched on appearing.
    env.server().route("user/thirdparty", FakeReply::json(ways({ { "smart_verify_switch", "1" } })));
    auto sms = pushSms();
    struct Case {
        const char* phone;
        const char* picture;
        bool codeSent;
        const char* shown;
    };
    // The first row breaks all three rules and hears only about the phone, which shows that it is
    // checked first. The other two rows break one rule each: no picture code, and no code asked
    // for.
    const Case cases[] = {
        { "1380013800", "", false, "请输入11位手机号码" },
        { "13800138000", "", true, "图片验证码不能为空" },
        { "13800138000", "2468", false, "请先获取验证码" },
    };
    for (const auto& [phone, code, codeSent, shown] : cases) {
        SCOPED_TRACE(shown);
        // Set directly, so a row can claim or deny a sent code without running the request, and so
        // nothing carries over from the row before.
        sms->canNext = codeSent;
        fill(*sms, phone, code, "123456");
        ASSERT_TRUE(ui.tap(*sms->loginBtn));
        // Nothing before the captcha is solved.
        EXPECT_EQ(toast(), "");
        // Each tap brings up a slider of its own: a solved one serves a single tap, even when a
        // check then stops the login.
        ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
        EXPECT_EQ(toast(), shown);
        EXPECT_EQ(requestsTo("user/phone_login"), 0u);
        ui.advance(1.5);
    }
}

TEST_F(SmsLoginTest, TheLoginSendsPhoneCodeAndCaptchaValuesAndClosesBothLoginScreensByTheFlags)
{
    struct Case {
        const char* name;
        bool isTransaction;
        bool isLoginOut;
        bool endsHome;
    };
    // After a successful login the web page flag makes no difference, since home is meant for
    // leaving without one; only the log-out flag leads there.
    const Case cases[] = {
        { "plain", false, false, false },
        { "for a web page", true, false, false },
        { "after a log-out", false, true, true },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        startOver();
        auto sms = pushSms(item.isTransaction, item.isLoginOut);
        sendCode(*sms);
        ASSERT_TRUE(ui.tap(*sms->loginBtn));
        const auto* sent = env.server().lastRequestTo("user/phone_login");
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->field("phone"), "13800138000");
        EXPECT_EQ(sent->field("code"), "123456");
        // Only the presence of the keys is checked: the captcha is off here, yet the fields still
        // have to be part of the request.
        for (const char* key : { "geetest_challenge", "geetest_validate", "geetest_seccode" })
            EXPECT_TRUE(sent->hasField(key)) << key;
        EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-phone"));
        EXPECT_TRUE(stack->lastTransitionAnimated());
        expectClosedTo(item.endsHome);
    }
}

TEST_F(SmsLoginTest, ANumberWithoutAnAccountGoesOnToChooseAPasswordAndNothingIsStored)
{
    // The reply has the success code but brings no token. is_register is the number 1 here and the
    // text "0" in the default reply, so both forms must be read.
    env.server().route("user/phone_login", FakeReply::json(reply(200, { { "is_register", 1 } })));
    auto sms = pushSms();
    sendCode(*sms);
    ASSERT_TRUE(ui.tap(*sms->loginBtn));
    auto* setPassword = dynamic_cast<JOVSetPWDVC*>(stack->topViewController());
    ASSERT_NE(setPassword, nullptr);
    EXPECT_TRUE(setPassword->isRegister());
    // Exactly these two entries are handed on, as typed on this screen, so the next page has the
    // phone and code without asking again.
    EXPECT_EQ(setPassword->dataDic(), (RequestParameters { { "phone", "13800138000" }, { "code", "123456" } }));
    EXPECT_TRUE(stack->lastTransitionAnimated());
    // The success code alone must not count as a login, or the user would seem logged in without a
    // token.
    EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
    EXPECT_FALSE(JOVLoginInfoTools::getUserLoginInfo());
}

TEST_F(SmsLoginTest, ARefusedLoginToastsAndKeepsEverything)
{
    env.server().route("user/phone_login", FakeReply::json(reply(0, {}, "验证码错误")));
    auto sms = pushSms();
    sendCode(*sms);
    ASSERT_TRUE(ui.tap(*sms->loginBtn));
    EXPECT_EQ(toast(), "验证码错误");
    EXPECT_EQ(stack->topViewController(), sms.get());
    // A refusal keeps canNext and the typed code, so a mistyped digit can be corrected without
    // another SMS. A lost answer takes both away.
    EXPECT_TRUE(sms->canNext);
    EXPECT_EQ(sms->codeTF->text(), "123456");
    EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
}

// A login whose answer was lost may have used the code up, and nothing the server answers a device
// without a login tells: the user hears so, the code field is emptied, and the next login wants a new
// code rather than sending the spent one to be refused as wrong.
TEST_F(SmsLoginTest, ALostLoginAsksForANewCodeRatherThanTheSpentOne)
{
    // Each way of losing an answer has to end alike, as the screen cannot tell whether the server
    // acted.
    for (const auto& lost : lostAnswers()) {
        SCOPED_TRACE(lost.what);
        startOver();
        // The record is emptied so that the count of one login request below belongs to this round
        // alone.
        env.server().clearRequests();
        env.server().route("user/phone_login", lost.reply);
        auto sms = pushSms();
        sendCode(*sms);
        ASSERT_TRUE(ui.tap(*sms->loginBtn));
        EXPECT_EQ(toast(), CodeRequest::maybeUsed);
        EXPECT_EQ(sms->codeTF->text(), "");
        // Follows from the emptied code field, since the button needs text there.
        EXPECT_FALSE(sms->loginBtn->isEnabled());
        EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
        ui.advance(1.5);

        // The spent code typed again is not sent: a new one must come first.
        ASSERT_TRUE(ui.type(*sms->codeTF, "123456"));
        ASSERT_TRUE(ui.tap(*sms->loginBtn));
        EXPECT_EQ(toast(), "请先获取验证码");
        // Still the one lost request: the second tap was stopped by the check for a sent code.
        EXPECT_EQ(requestsTo("user/phone_login"), 1u);
        // The countdown from sendCode() has used up 4.5 of its 60 seconds so far, and the code
        // button accepts no tap until the rest has run out.
        ui.advance(60);
        env.server().route("user/phone_login", FakeReply::json(reply(200, phoneLoginData)));
        ASSERT_TRUE(ui.tap(*sms->codeBtn));
        ui.advance(1.5);
        // The field still holds the code typed again above. The screen does not compare codes, so
        // a newly sent one is what lets this login through.
        ASSERT_TRUE(ui.tap(*sms->loginBtn));
        EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-phone"));
    }
}

// A code request whose answer was lost may have sent the code: the user hears so, the spent picture
// is replaced, and the countdown runs as after a code sent, so that the login may go on with it and a
// second code waits.
TEST_F(SmsLoginTest, ALostCodeRequestCountsDownAsIfSent)
{
    env.server().route("user/send_sms", FakeReply::transportFailure());
    auto sms = pushSms();
    const auto pictures = requestsTo("user/imageVerify");
    fill(*sms, "13800138000", "2468");
    ASSERT_TRUE(ui.tap(*sms->codeBtn));
    EXPECT_EQ(toast(), CodeRequest::maybeSent);
    EXPECT_EQ(requestsTo("user/imageVerify"), pictures + 1);
    // A refusal would leave the button ready; here it is locked, so a second SMS cannot follow at
    // once.
    EXPECT_FALSE(sms->codeBtn->isEnabled());
    EXPECT_EQ(sms->codeBtn->currentTitle(), "60s后重新获取");
    EXPECT_TRUE(sms->canNext);
}

TEST_F(SmsLoginTest, TheCloseButtonGoesBackToThePasswordScreenOrHomeByTheFlags)
{
    struct Case {
        const char* name;
        bool isTransaction;
        bool isLoginOut;
        bool loggedIn;
        bool endsHome;
    };
    // Without flags the button goes back one screen, to the password login. A log-out leads home,
    // and a web page leads home only if nobody has logged in.
    const Case cases[] = {
        { "plain", false, false, false, false },
        { "for a web page, without a login", true, false, false, true },
        { "for a web page, logged in", true, false, true, false },
        { "after a log-out", false, true, false, true },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        startOver();
        auto sms = pushSms(item.isTransaction, item.isLoginOut);
        // The login is stored after the screen has opened, so the close button must look for it at
        // the tap and not remember what it saw on opening.
        if (item.loggedIn)
            JOVLoginInfoTools::saveUserLoginInfo(loginData);
        ASSERT_TRUE(ui.tap(*sms->closeBtn));
        if (item.endsHome)
            expectClosedTo(true);
        else
            EXPECT_NE(dynamic_cast<JOVLoginVC*>(stack->topViewController()), nullptr);
    }
}

TEST_F(SmsLoginTest, AccountPasswordLoginGoesBackAndTheSwipeWorksHere)
{
    auto sms = pushSms();
    ASSERT_TRUE(ui.tapText("账户密码登录"));
    EXPECT_NE(dynamic_cast<JOVLoginVC*>(stack->topViewController()), nullptr);
    EXPECT_TRUE(stack->lastTransitionAnimated());
    pushSms();
    // The password screen turns the swipe off for the whole stack, so this also shows that it is
    // on again for the screen above it.
    ASSERT_TRUE(ui.swipeBack());
    EXPECT_NE(dynamic_cast<JOVLoginVC*>(stack->topViewController()), nullptr);
}

TEST_F(SmsLoginTest, OnlyTheNewestPictureIsShownWhateverOrderTheyArriveIn)
{
    // Set before the screen opens, so that its very first picture request is still waiting when
    // the second one is made.
    env.server().setHoldsReplies(true);
    auto sms = pushSms();
    // Any other image will do if its size differs, because the size is what tells the two pictures
    // apart below.
    const auto other = platform::core::FileIO::read(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "resources" / "loading_btn_close@3x.png");
    ASSERT_TRUE(other);
    env.server().route("user/imageVerify", FakeReply::bytes(*other, "image/png"));
    ASSERT_TRUE(ui.tap(*sms->imgCodeBtn));
    // Held: the first picture (the shipped one), then the newest (the other).
    const auto heldPictures = env.server().heldReplyCount();
    // With at least two replies held, the last index exists and is not 0, so the two deliveries
    // below are different ones.
    ASSERT_GE(heldPictures, 2u);
    env.server().deliverHeldReply(heldPictures - 1);
    ui.pump();
    ASSERT_NE(picture(*sms), nullptr);
    // Taken before the older reply is let in, to compare with afterwards.
    const auto newest = picture(*sms)->size();
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_EQ(picture(*sms)->size(), newest);
    // Makes sure the two images really differ in size, or the comparison above would prove
    // nothing.
    EXPECT_NE(newest, Image::fromBytes(captchaPicture())->size());

    // A fetch that brings no picture leaves the button without one.
    env.server().setHoldsReplies(false);
    env.server().route("user/imageVerify", FakeReply::text("busy", 503));
    ASSERT_TRUE(ui.tap(*sms->imgCodeBtn));
    // The picture shown before is taken away and not left standing after the failed fetch.
    EXPECT_EQ(picture(*sms), nullptr);
}

TEST_F(SmsLoginTest, TheCountdownStopsWhenTheScreenLeaves)
{
    auto sms = pushSms();
    fill(*sms, "13800138000", "2468");
    ASSERT_TRUE(ui.tap(*sms->codeBtn));
    ui.advance(3);
    EXPECT_EQ(sms->secondsCountDown(), 57);
    ASSERT_TRUE(ui.tap(*sms->closeBtn));
    // The test's own pointer keeps the closed screen alive, so a timer still running would be
    // seen: 57 would have become 47.
    ui.advance(10);
    EXPECT_EQ(sms->secondsCountDown(), 57);
    EXPECT_EQ(sms->codeBtn->currentTitle(), "57s后重新获取");
}

TEST_F(SmsLoginTest, ADoubleTapAsksForOneCodeAndLogsInOnce)
{
    auto sms = pushSms();
    fill(*sms, "13800138000", "2468", "123456");
    // On success the code button is disabled by its countdown, yet a second tap right after the
    // first must not get through either.
    EXPECT_EQ(requestsOfADoubleTap(env, "user/send_sms", [&] { ASSERT_TRUE(ui.tap(*sms->codeBtn)); }), 1u);
    ui.advance(1.5);
    EXPECT_EQ(requestsOfADoubleTap(env, "user/phone_login", [&] { ASSERT_TRUE(ui.tap(*sms->loginBtn)); }), 1u);
    // The single request that went out was also carried to its end, so holding back the second tap
    // did not cost the login.
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-phone"));
}
