/*
 * Drives the account and password screen through its visible controls and checks what it sends,
 * stores and shows. The tests put it on a navigation stack above an opener page, type into its
 * fields, tap buttons by their text and read the fake server's record of requests. A login tap
 * goes through the shared captcha manager first, so user/login leaves at once or only after the
 * slider, depending on the switch the screen fetches from user/thirdparty each time it appears.
 * When the screen closes, isTransaction, isLoginOut and the presence of a login decide whether the
 * stack ends at the opener or at home.
 */
#include "account/JOVForgetPWDVC.h"
#include "account/JOVGT3VerifyManager.h"
#include "account/JOVLoginVC.h"
#include "account/JOVMsgLoginVC.h"
#include "account/JOVRegisterVC.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/sdk/SlideCaptcha.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "tests/account/LoginScreenFixture.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::sdk::SlideCaptchaView;
using platform::testing::FakeReply;
using platform::testing::UiDriver;

using namespace login_test;

TEST_F(LoginScreenTest, OpensWithItsCloseButtonGreetingAndEmptyFormBehindADisabledLogin)
{
    auto login = pushLogin();
    // The parts inherited from the base screen are hidden, because this screen brings its own
    // close button and greeting.
    EXPECT_TRUE(login->bBackBtn->isHidden());
    EXPECT_TRUE(login->backImgView->isHidden());
    EXPECT_TRUE(login->lineView->isHidden());
    EXPECT_TRUE(login->bTitleLab->isHidden());
    EXPECT_EQ(ui.findIdentifier("loading_btn_close"), login->closeBtn.get());
    // With no app name stored, the greeting falls back to this general one.
    EXPECT_EQ(login->greetingLab->text(), "您好，\n欢迎来到游戏盒子");
    EXPECT_EQ(login->accountTF->text(), "");
    EXPECT_EQ(login->accountTF->placeholder(), "请输入手机号/账号/邮箱");
    EXPECT_EQ(login->pwdTF->placeholder(), "请输入密码");
    EXPECT_TRUE(login->pwdTF->isSecureTextEntry());
    EXPECT_EQ(login->accountTF->clearButtonMode(), TextFieldViewMode::whileEditing);
    // A row's icon is selected while its field holds text, so it starts unselected here.
    EXPECT_FALSE(login->btnViewMutArr[0]->isSelected());
    // For the eye, selected means that the password is hidden, in step with isSecureTextEntry()
    // above.
    EXPECT_TRUE(login->eyeBtn->isSelected());
    EXPECT_FALSE(login->loginBtn->isEnabled());
    EXPECT_EQ(login->loginBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#3C93FF", 0.46));
    // Without the switch the one-tap button is not built at all, so code using yidunBtn must
    // expect null.
    EXPECT_EQ(login->yidunBtn, nullptr);
    for (const char* shown : { "找回密码", "登录", "短信验证码登录", "注册" })
        EXPECT_NE(ui.findText(shown), nullptr) << shown;
    // The separators are tagged upwards from separatorTagBase, one for each of the two rows.
    EXPECT_NE(ui.findTag(JOVLoginVC::separatorTagBase), nullptr);
    EXPECT_NE(ui.findTag(JOVLoginVC::separatorTagBase + 1), nullptr);
    ui.screenshotNamed("login-screen");
}

TEST_F(LoginScreenTest, TheAppsNameGreetsAndTheOneTapButtonShowsOnlyWhenAllowedPushingTheTextButtonsDown)
{
    // The returned pointer is gone after this statement, but the stack keeps the screen, so the
    // next line can still find its button.
    const double plainTop = pushLogin()->loginBtn->frame().maxY();
    const double textButtonsWithout = ui.findText("注册")->frame().y();
    EXPECT_NEAR(textButtonsWithout - plainTop, JOVToolClass::heightWithPX(70), 0.01);

    // Stored before the second push, because a screen takes its greeting and its set of buttons
    // from this data when it opens.
    JOVLoginInfoTools::saveIndexAppInfo({ { "app_name", "好玩盒子" }, { "yidun_login_switch", "1" } });
    auto login = pushLogin();
    EXPECT_EQ(login->greetingLab->text(), "您好，\n欢迎来到好玩盒子");
    ASSERT_NE(login->yidunBtn, nullptr);
    EXPECT_EQ(login->yidunBtn->currentTitle(), "本机号码一键登录");
    EXPECT_EQ(login->yidunBtn->frame().width(), login->loginBtn->frame().width());
    const auto* registerButton = ui.findText("注册");
    // The text buttons start 70 + 50 + 114 = 234 below the login button instead of 70, so the
    // one-tap button pushes them down by 164.
    EXPECT_NEAR(registerButton->frame().y() - login->loginBtn->frame().maxY(), JOVToolClass::heightWithPX(70 + 50 + 114), 0.01);
    ui.screenshotNamed("login-screen-one-tap");
}

TEST_F(LoginScreenTest, AStoredAccountIsFilledInWithItsIconButTheLoginWaitsForAnEdit)
{
    JOVLoginInfoTools::saveUserAccountName({ { "account", "wanjia2024" } });
    auto login = pushLogin();
    EXPECT_EQ(login->accountTF->text(), "wanjia2024");
    EXPECT_TRUE(login->btnViewMutArr[0]->isSelected());
    // A filled account alone is not enough, since the password is still empty.
    EXPECT_FALSE(login->loginBtn->isEnabled());

    // One letter will do: the button only looks for text in both fields and sets no minimum
    // length.
    ASSERT_TRUE(ui.type(*login->pwdTF, "g"));
    EXPECT_TRUE(login->btnViewMutArr[1]->isSelected());
    EXPECT_TRUE(login->loginBtn->isEnabled());
    EXPECT_EQ(login->loginBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#2089FE", 1));

    // Emptying either field disables it again, in its pale look.
    ASSERT_TRUE(ui.clear(*login->accountTF));
    EXPECT_FALSE(login->btnViewMutArr[0]->isSelected());
    EXPECT_FALSE(login->loginBtn->isEnabled());
    EXPECT_EQ(login->loginBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#3C93FF", 0.46));
    // A tap on a disabled button reports false and does not reach its handler, hence no request
    // below.
    EXPECT_FALSE(ui.tap(*login->loginBtn));
    EXPECT_EQ(requestsTo("user/login"), 0u);
}

TEST_F(LoginScreenTest, TheEyeShowsAndHidesThePassword)
{
    auto login = pushLogin();
    // One tap must turn both states together, or the icon would say the opposite of what the field
    // does.
    ASSERT_TRUE(ui.tap(*login->eyeBtn));
    EXPECT_FALSE(login->eyeBtn->isSelected());
    EXPECT_FALSE(login->pwdTF->isSecureTextEntry());
    ASSERT_TRUE(ui.tap(*login->eyeBtn));
    EXPECT_TRUE(login->pwdTF->isSecureTextEntry());
}

TEST_F(LoginScreenTest, WithTheCaptchaOffTheLoginSendsTheFieldsAndWhateverCaptchaValuesAreHeld)
{
    auto login = pushLogin();
    fillIn(*login);
    // The captcha is off in this test, so the request is already recorded when the tap returns.
    ASSERT_TRUE(ui.tapText("登录"));
    ASSERT_EQ(requestsTo("user/login"), 1u);
    const auto* sent = env.server().lastRequestTo("user/login");
    for (const auto& [key, value] : std::map<std::string, std::string> { { "account", "wanjia2024" }, { "password", "game1234" },
             { "geetest_challenge", "" }, { "geetest_validate", "" }, { "geetest_seccode", "" } }) {
        // hasField() tells a field sent empty from one left out, which comparing with "" need not
        // do. The three captcha keys must go out even without values.
        EXPECT_TRUE(sent->hasField(key)) << key;
        EXPECT_EQ(sent->field(key), value) << key;
    }
    // The login tap also takes the focus from both fields, whichever was typed into last.
    EXPECT_FALSE(login->accountTF->isFirstResponder());
    EXPECT_FALSE(login->pwdTF->isFirstResponder());
}

TEST_F(LoginScreenTest, WithTheCaptchaOnTheLoginWaitsForASolvedOneAndCarriesItsValues)
{
    // Routed before the screen is pushed, because its appearance is what fetches the switch.
    env.server().route("user/thirdparty", FakeReply::json(reply(200, { { "smart_verify_switch", "1" } })));
    auto login = pushLogin();
    fillIn(*login);
    ASSERT_TRUE(ui.tapText("登录"));
    // The tap has only brought up the slider; the login request waits in the captcha's completion.
    EXPECT_EQ(requestsTo("user/login"), 0u);
    ASSERT_NE(ui.findText(SlideCaptchaView::title), nullptr);
    ui.screenshotNamed("login-captcha");

    // Closed: nothing is sent; a new tap starts anew.
    ASSERT_TRUE(ui.tapText(SlideCaptchaView::closeTitle));
    EXPECT_EQ(requestsTo("user/login"), 0u);
    ASSERT_TRUE(ui.tapText("登录"));
    ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
    ASSERT_EQ(requestsTo("user/login"), 1u);
    const auto captcha = JOVGT3VerifyManager::sharedInstance();
    const auto* sent = env.server().lastRequestTo("user/login");
    EXPECT_EQ(sent->field("geetest_challenge"), "c1");
    // The request must carry the values the manager holds from the slider just solved, not a set
    // of its own.
    EXPECT_EQ(sent->field("geetest_validate"), captcha->gt3Validate());
    EXPECT_EQ(sent->field("geetest_seccode"), captcha->gt3Seccode());
    // Without this, the two comparisons above would also pass if both sides were empty.
    EXPECT_FALSE(captcha->gt3Validate().empty());
}

TEST_F(LoginScreenTest, AScreenGoneBeforeTheCaptchaIsSolvedSendsNothing)
{
    env.server().route("user/thirdparty", FakeReply::json(reply(200, { { "smart_verify_switch", "1" } })));
    {
        // The inner block gives up the test's own pointer, so that after the pop nothing here
        // keeps the screen alive.
        auto login = pushLogin();
        fillIn(*login);
        ASSERT_TRUE(ui.tapText("登录"));
        stack->popViewController(false);
    }
    ui.pump();
    // The slider outlives the screen that asked for it. Its completion still runs, finds that
    // screen gone and must send nothing.
    ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
    EXPECT_EQ(requestsTo("user/login"), 0u);
}

TEST_F(LoginScreenTest, ASuccessfulLoginStoresItAndClosesByTheFlagsAsTheCloseButtonDoes)
{
    enum class Way { login, closeButton };
    struct Case {
        const char* name;
        bool isTransaction;
        bool isLoginOut;
        Way way;
        bool endsHome;
    };
    // A log-out ends at home whichever way the screen closes. A web page ends at home only when
    // the screen is closed without a login. With both flags set the log-out decides, so even a
    // login goes home.
    const Case cases[] = {
        { "plain, logged in", false, false, Way::login, false },
        { "plain, closed", false, false, Way::closeButton, false },
        { "for a web page, logged in", true, false, Way::login, false },
        { "for a web page, closed without a login", true, false, Way::closeButton, true },
        { "after a log-out, logged in", false, true, Way::login, true },
        { "after a log-out, closed", false, true, Way::closeButton, true },
        { "both flags, logged in", true, true, Way::login, true },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // A login left from the round before would change the web page case, which depends on
        // there being none when the close button is tapped.
        startOver();
        auto login = pushLogin(item.isTransaction, item.isLoginOut);
        if (item.way == Way::login) {
            fillIn(*login);
            ASSERT_TRUE(ui.tapText("登录"));
            // Token and user record are both checked, since a login is stored as the two together.
            EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-new"));
            EXPECT_EQ(JOVLoginInfoTools::getUserLoginInfo()->nickname, Text("逍遥玩家"));
        } else {
            ASSERT_TRUE(ui.tap(*login->closeBtn));
        }
        EXPECT_TRUE(stack->lastTransitionAnimated());
        expectClosedTo(item.endsHome);
    }
}

TEST_F(LoginScreenTest, AFailedLoginToastsTheServersMessageOrTheDefaultAndKeepsTheFields)
{
    struct Case {
        FakeReply answer;
        std::string shown;
    };
    // A message of null falls back to the default title, while the number 7 is shown as the text
    // "7". The code "500" arrives as text and still counts as a failure, and a lost connection has
    // a message of its own.
    const Case cases[] = {
        { FakeReply::json(reply(0, nlohmann::json::object(), "账号或密码错误")), "账号或密码错误" },
        { FakeReply::json({ { "code", 0 }, { "msg", nullptr } }), JOVBaseTipsView::defaultTitle },
        { FakeReply::json({ { "code", "500" }, { "msg", 7 } }), "7" },
        { FakeReply::transportFailure(), "盒子开小差啦" },
    };
    auto login = pushLogin();
    fillIn(*login);
    for (const auto& [answer, shown] : cases) {
        // One screen serves all four rounds, so each failure must leave the login button ready for
        // the next tap.
        env.server().route("user/login", answer);
        ASSERT_TRUE(ui.tapText("登录"));
        EXPECT_EQ(toast(), shown);
        // Lets the message pass, so the next round cannot read the toast of this one.
        ui.advance(1.5);
        EXPECT_EQ(stack->topViewController(), login.get());
        EXPECT_EQ(login->accountTF->text(), "wanjia2024");
        EXPECT_EQ(login->pwdTF->text(), "game1234");
        EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
    }
}

TEST_F(LoginScreenTest, EveryAppearanceAsksForTheWaysInAndANonEmptySwitchBecomesTheCaptchaSwitch)
{
    auto login = pushLogin();
    EXPECT_EQ(requestsTo("user/thirdparty"), 1u);
    const auto captcha = JOVGT3VerifyManager::sharedInstance();
    EXPECT_EQ(captcha->isOpenGT3(), "0");

    // Back from each screen pushed above, it asks again; a switch that is missing, null or empty
    // leaves the one before.
    const std::pair<nlohmann::json, std::string> answers[] = {
        { reply(200, { { "smart_verify_switch", 1 } }), "1" },
        { reply(200, { { "smart_verify_switch", "" } }), "1" },
        { reply(200, { { "smart_verify_switch", nullptr } }), "1" },
        { reply(200, { { "smart_verify_switch", "2" } }), "2" },
        { reply(500, { { "smart_verify_switch", "0" } }, "失败"), "2" },
    };
    // Starts at the one request of the first appearance; the five returns below bring it to 6.
    std::size_t asked = 1;
    for (const auto& [answer, switchAfter] : answers) {
        env.server().route("user/thirdparty", FakeReply::json(answer));
        ASSERT_TRUE(ui.tapText("找回密码"));
        ASSERT_NE(dynamic_cast<JOVForgetPWDVC*>(stack->topViewController()), nullptr);
        ASSERT_TRUE(ui.tap(*dynamic_cast<JOVBaseViewController&>(*stack->topViewController()).bBackBtn));
        EXPECT_EQ(stack->topViewController(), login.get());
        EXPECT_EQ(requestsTo("user/thirdparty"), ++asked);
        EXPECT_EQ(captcha->isOpenGT3(), switchAfter) << answer.dump();
    }
    // Even the refusal with a message shows nothing, since the user did not ask for this request.
    EXPECT_EQ(toast(), "");
}

TEST_F(LoginScreenTest, ALateReplyToAnEarlierAppearanceIsDropped)
{
    env.server().setHoldsReplies(true);
    auto login = pushLogin();
    // Covering the login screen and uncovering it again is what makes it appear a second time.
    stack->pushViewController(std::make_shared<JOVForgetPWDVC>(), false);
    stack->popViewController(false);
    ui.pump();
    // Both appearances have a request open now, so their replies can be let in one by one.
    ASSERT_EQ(env.server().heldReplyCount("user/thirdparty"), 2u);
    env.server().route("user/thirdparty", FakeReply::json(reply(200)));
    // The newer answer ("1") comes first; the older ("0") after it changes nothing.
    env.server().deliverHeldReply("user/thirdparty", 1);
    ui.pump();
    env.server().deliverHeldReply("user/thirdparty", 0);
    ui.pump();
    EXPECT_EQ(JOVGT3VerifyManager::sharedInstance()->isOpenGT3(), "0");
}

TEST_F(LoginScreenTest, SwipingBackIsOffOnTheLoginScreenAndOnOnTheScreensAboveIt)
{
    auto login = pushLogin();
    // The swipe is a single setting of the stack shared by its screens, so the login screen has to
    // turn it off on appearing and on again on leaving.
    EXPECT_FALSE(ui.swipeBack());
    EXPECT_EQ(stack->topViewController(), login.get());

    ASSERT_TRUE(ui.tapText("找回密码"));
    auto* forget = stack->topViewController();
    ASSERT_EQ(forget->className(), "JOVForgetPWDVC");
    // Its title stands on the page, not in the bar.
    EXPECT_EQ(dynamic_cast<JOVBaseViewController&>(*forget).bTitleLab->text(), "");
    EXPECT_NE(ui.findText("请输入账号"), nullptr);
    EXPECT_TRUE(stack->lastTransitionAnimated());
    ASSERT_TRUE(ui.swipeBack());
    EXPECT_EQ(stack->topViewController(), login.get());
    // The screen has appeared again, so the swipe that brought the user here is off once more.
    EXPECT_FALSE(ui.swipeBack());

    // Gone from the stack, it leaves the swipe on for the opener.
    ASSERT_TRUE(ui.tap(*login->closeBtn));
    EXPECT_TRUE(stack->isInteractivePopEnabled());
}

TEST_F(LoginScreenTest, TheSmsLoginTakesBothFlags)
{
    // The two rows with just one flag set would show the flags being swapped on their way to the
    // next screen.
    const std::pair<bool, bool> flags[] = { { false, false }, { true, false }, { false, true }, { true, true } };
    for (const auto& [isTransaction, isLoginOut] : flags) {
        // Cuts the stack back to root and opener, so the button found by its text belongs to the
        // login screen of this round.
        stack->setViewControllers({ root, opener }, false);
        pushLogin(isTransaction, isLoginOut);
        ASSERT_TRUE(ui.tapText("短信验证码登录"));
        auto* sms = dynamic_cast<JOVMsgLoginVC*>(stack->topViewController());
        ASSERT_NE(sms, nullptr);
        EXPECT_EQ(sms->isTransaction(), isTransaction);
        EXPECT_EQ(sms->isLoginOut(), isLoginOut);
        EXPECT_TRUE(stack->lastTransitionAnimated());
    }
}

TEST_F(LoginScreenTest, RegistrationOpensOnlyAfterTheServerAllowsIt)
{
    auto login = pushLogin();
    // The second refusal carries no message at all, which leads to the default title just as a
    // null does at login.
    const std::pair<nlohmann::json, std::string> refusals[] = {
        { reply(0, nlohmann::json::object(), "该设备注册次数过多"), "该设备注册次数过多" },
        { { { "code", 0 } }, JOVBaseTipsView::defaultTitle },
    };
    for (const auto& [answer, shown] : refusals) {
        env.server().route("user/is_ban", FakeReply::json(answer));
        ASSERT_TRUE(ui.tapText("注册"));
        EXPECT_EQ(toast(), shown);
        EXPECT_EQ(stack->topViewController(), login.get());
        ui.advance(1.5);
    }
    env.server().route("user/is_ban", FakeReply::json(reply(200)));
    ASSERT_TRUE(ui.tapText("注册"));
    // Two refusals and one permission: every tap asks anew, and an earlier answer is not
    // remembered.
    EXPECT_EQ(requestsTo("user/is_ban"), 3u);
    EXPECT_TRUE(env.server().lastRequestTo("user/is_ban")->fields.size() > 0);
    auto* registration = dynamic_cast<JOVRegisterVC*>(stack->topViewController());
    ASSERT_NE(registration, nullptr);
    // The inherited line and title are hidden on the registration screen too, as on the login
    // screen.
    EXPECT_TRUE(registration->lineView->isHidden());
    EXPECT_TRUE(registration->bTitleLab->isHidden());
    EXPECT_TRUE(stack->lastTransitionAnimated());
}
