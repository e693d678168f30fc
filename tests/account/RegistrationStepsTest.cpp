/*
 * Types and taps its way through the pages that end a registration or a password recovery, then
 * checks the fields a fake server received, the toast, the stored login and the page left on top.
 * The stored real_register switch decides the path: under "0" the password page registers by
 * itself, otherwise it hands its fields and the password on to the real-name page. The fixture's
 * helpers store the switch and build the stack in that order, because the password page reads the
 * switch as it is built. Time is advanced by hand, so a delayed close can be checked before and
 * after its second.
 */
#include "account/JOVAuthenticationVC.h"
#include "account/JOVForgetPWDVC.h"
#include "account/JOVForgetPWDVC1.h"
#include "account/JOVGT3VerifyManager.h"
#include "account/JOVRegisterVC.h"
#include "account/JOVSetPWDVC.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Button.h"
#include "tests/account/LoginScreenFixture.h"
#include "web/JOVWkWebViewVC.h"

#include <optional>

using namespace login_test;
using namespace platform::ui;

namespace {

// The token "tk-step" is the mark that expectRegisteredAndClosed looks for in the store. The
// refusal test sends this same data with code 0, so a page that stored it without reading the code
// would be caught.
const nlohmann::json stepsRegisteredData { { "token", "tk-step" }, { "user_id", "10010" }, { "account", "13600136000" } };
// Fields as an earlier page hands them on. Tests copy them and add the password to get what they
// expect, so the constant stays as the page received it.
const RequestParameters phoneFields { { "phone", "13600136000" }, { "code", "123456" }, { "type", "1" }, { "img_verify_code", "2468" } };
const RequestParameters smsLoginFields { { "phone", "13600136000" }, { "code", "123456" } };
const RequestParameters recoveryFields { { "phone", "wanjia2024@example.com" }, { "code", "123456" }, { "user_id", "10001" } };
const nlohmann::json stepAgreements { { "privacy_title", "隐私政策" }, { "privacy_url", "http://box.example/privacy" },
    { "post_title", "用户协议" }, { "url", "http://box.example/agreement" } };

// The two steps that finish a registration, on a stack that went through the login and the
// registration screens.
class RegistrationStepsTest : public LoginScreenTest {
protected:
    // Success is the default answer. A test that wants a refusal routes the same path again before
    // it taps.
    RegistrationStepsTest()
    {
        env.server().route("user/register", FakeReply::json(reply(200, stepsRegisteredData, "注册成功")));
    }

    template<class Step>
    std::shared_ptr<Step> pushStep(const nlohmann::json& switches, RequestParameters fields)
    {
        startOver();
        // Stored before the page is made, since the password page fixes its button title when it
        // is built.
        JOVLoginInfoTools::savekGameGetModel(switches);
        pushLogin();
        stack->pushViewController(std::make_shared<JOVRegisterVC>(), false);
        auto step = std::make_shared<Step>();
        // The password page also serves recovery, so it has to be told that it is registering. The
        // real-name page is given no such flag.
        if constexpr (std::is_same_v<Step, JOVSetPWDVC>)
            step->setIsRegister(true);
        step->setDataDic(std::move(fields));
        stack->pushViewController(step, false);
        ui.pump();
        return step;
    }

    // The recovery's set-password page, on the stack the recovery builds: the login screen, both
    // recovery pages and this one.
    std::shared_ptr<JOVSetPWDVC> pushRecoveryStep(bool withLoginScreen = true)
    {
        startOver();
        if (withLoginScreen)
            pushLogin();
        stack->pushViewController(std::make_shared<JOVForgetPWDVC>(), false);
        stack->pushViewController(std::make_shared<JOVForgetPWDVC1>(), false);
        // The register flag is left unset, so this page posts to user/forget_password. No switch
        // is stored here either: a caller that cares about it stores it first.
        auto step = std::make_shared<JOVSetPWDVC>();
        step->setDataDic(recoveryFields);
        stack->pushViewController(step, false);
        ui.pump();
        return step;
    }

    // "注册成功", the login stored, and a second later back at the opener.
    void expectRegisteredAndClosed(const ViewController& step)
    {
        EXPECT_EQ(toast(), "注册成功");
        EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-step"));
        // 0.9 and then 0.2 seconds add up to 1.1: the page must still be there just before the
        // first second ends and be gone just after it.
        ui.advance(0.9);
        EXPECT_EQ(stack->topViewController(), &step);
        ui.advance(0.2);
        EXPECT_EQ(stack->topViewController(), opener.get());
    }
};

} // namespace

TEST_F(RegistrationStepsTest, ThePasswordStepWantsSixToFifteenAndRegistersAtOnceWhenTheSwitchIsZero)
{
    auto step = pushStep<JOVSetPWDVC>({ { "real_register", "0" } }, phoneFields);
    EXPECT_EQ(step->confirmBtn->currentTitle(), "确认");
    EXPECT_FALSE(step->confirmBtn->isEnabled());
    ASSERT_TRUE(ui.type(*step->pwdTF, "abc12"));
    EXPECT_FALSE(step->confirmBtn->isEnabled());
    // Typing adds to what the field holds. Five characters, "abc12", left the button off; sixteen
    // more would make 21, and the field keeps the first 15, "abc123456789012", which turns it on.
    ASSERT_TRUE(ui.type(*step->pwdTF, "3456789012345678"));
    EXPECT_EQ(step->pwdTF->text(), "abc123456789012");
    EXPECT_TRUE(step->confirmBtn->isEnabled());
    ASSERT_TRUE(ui.tap(*step->confirmBtn));
    const auto* sent = env.server().lastRequestTo("user/register");
    ASSERT_NE(sent, nullptr);
    auto expected = phoneFields;
    expected["password"] = "abc123456789012";
    for (const auto& [key, value] : expected)
        EXPECT_EQ(sent->field(key), value) << key;
    for (const char* key : { "geetest_challenge", "geetest_validate", "geetest_seccode" })
        EXPECT_TRUE(sent->hasField(key)) << key;
    expectRegisteredAndClosed(*step);
}

// Under "1" the tap sends nothing: the password joins the fields and goes to the real-name page,
// which makes the request later.
TEST_F(RegistrationStepsTest, ThePasswordStepHandsOnToTheRealNameStepOtherwise)
{
    auto step = pushStep<JOVSetPWDVC>({ { "real_register", "1" } }, phoneFields);
    EXPECT_EQ(step->confirmBtn->currentTitle(), "下一步");
    ASSERT_TRUE(ui.type(*step->pwdTF, "secret12"));
    ASSERT_TRUE(ui.tap(*step->confirmBtn));
    auto* realName = dynamic_cast<JOVAuthenticationVC*>(stack->topViewController());
    ASSERT_NE(realName, nullptr);
    auto expected = phoneFields;
    expected["password"] = "secret12";
    EXPECT_EQ(realName->dataDic(), expected);
    EXPECT_EQ(requestsTo("user/register"), 0u);
}

TEST_F(RegistrationStepsTest, TheRealNameStepChecksNameAndIdOnlyWhenTheSwitchIsOne)
{
    const RequestParameters accountFields { { "phone", "newplayer1" }, { "password", "secret12" }, { "type", "2" }, { "img_verify_code", "2468" } };
    auto step = pushStep<JOVAuthenticationVC>({ { "real_register", "1" } }, accountFields);
    EXPECT_FALSE(step->registerBtn->isEnabled());
    // Still the registration's page by its title; its fields say what they want.
    EXPECT_NE(ui.findText("账号注册"), nullptr);
    EXPECT_EQ(step->nameTF->placeholder(), "请填写姓名");
    EXPECT_EQ(step->idCardTF->placeholder(), "请填写身份证号");
    // Each row fails one check. "张" is one character where two are the least, "Zhang" is long
    // enough but has the wrong form, and "张三" passes both so that the id is reached. There the
    // weighted sum of the first 17 digits is 167, and 167 mod 11 is 2, which calls for a final X,
    // not a 1.
    const std::tuple<const char*, const char*, const char*> refused[] = {
        { "张", "11010519491231002X", "姓名长度需要在2-25个字符之间" },
        { "Zhang", "11010519491231002X", "姓名格式错误" },
        { "张三", "110105194912310021", "证件号码错误" },
    };
    for (const auto& [name, id, shown] : refused) {
        ASSERT_TRUE(ui.clear(*step->nameTF));
        ASSERT_TRUE(ui.type(*step->nameTF, name));
        ASSERT_TRUE(ui.clear(*step->idCardTF));
        ASSERT_TRUE(ui.type(*step->idCardTF, id));
        ASSERT_TRUE(ui.tap(*step->registerBtn));
        EXPECT_EQ(toast(), shown);
        // Lets the toast go before the next row, so that its message cannot be mistaken for a new
        // one.
        ui.advance(1.5);
    }
    EXPECT_EQ(requestsTo("user/register"), 0u);
    // The name field still holds "张三" from the last row, so a corrected id is all that is needed.
    ASSERT_TRUE(ui.clear(*step->idCardTF));
    ASSERT_TRUE(ui.type(*step->idCardTF, "11010519491231002X"));
    ASSERT_TRUE(ui.tap(*step->registerBtn));
    const auto* sent = env.server().lastRequestTo("user/register");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("real_name"), "张三");
    EXPECT_EQ(sent->field("idcard"), "11010519491231002X");
    EXPECT_EQ(sent->field("phone"), "newplayer1");
    expectRegisteredAndClosed(*step);

    // "2" asks nothing and sends neither.
    auto unchecked = pushStep<JOVAuthenticationVC>({ { "real_register", "2" } }, accountFields);
    EXPECT_TRUE(unchecked->registerBtn->isEnabled());
    ASSERT_TRUE(ui.tap(*unchecked->registerBtn));
    // The first registration carried both fields, so their absence here also shows that this
    // request is the new one.
    EXPECT_FALSE(env.server().lastRequestTo("user/register")->hasField("real_name"));
    EXPECT_FALSE(env.server().lastRequestTo("user/register")->hasField("idcard"));
}

TEST_F(RegistrationStepsTest, ThePasswordStepsTitleIsFixedWhenBuiltAndTheTapReadsTheSwitchAgain)
{
    // Of these, "0" alone gives "确认". An unknown value such as "9" and a record without the switch
    // are both treated like "1".
    const std::pair<std::optional<const char*>, const char*> titles[] = {
        { "0", "确认" }, { "1", "下一步" }, { "2", "下一步" }, { "9", "下一步" }, { std::nullopt, "下一步" },
    };
    for (const auto& [value, title] : titles) {
        SCOPED_TRACE(value.value_or("no switch record"));
        const auto switches = value ? nlohmann::json { { "real_register", *value } } : nlohmann::json::object();
        auto step = pushStep<JOVSetPWDVC>(switches, phoneFields);
        if (!value) {
            // None had come: the tap asks for them, and the server's come without the switch.
            platform::core::UserDefaults::current().removeObjectForKey("kJOVGameGetModelInfomation");
            env.server().route("game/getModel", FakeReply::json(reply(200, { { "model", "1" } })));
        }
        EXPECT_EQ(step->confirmBtn->currentTitle(), title);
        ASSERT_TRUE(ui.type(*step->pwdTF, "secret12"));
        const auto registrationsBefore = requestsTo("user/register");
        ASSERT_TRUE(ui.tap(*step->confirmBtn));
        EXPECT_EQ(requestsTo("game/getModel"), value ? 0u : 1u);
        const bool direct = value && std::string(*value) == "0";
        EXPECT_EQ(requestsTo("user/register"), registrationsBefore + (direct ? 1 : 0));
        EXPECT_EQ(dynamic_cast<JOVAuthenticationVC*>(stack->topViewController()) != nullptr, !direct);
        // Gives a direct registration's close its second, so that it cannot fire into the next
        // round's stack.
        ui.advance(2);
    }

    // Built under "1", tapped under "0": the title stays, the tap registers.
    auto step = pushStep<JOVSetPWDVC>({ { "real_register", "1" } }, phoneFields);
    JOVLoginInfoTools::savekGameGetModel({ { "real_register", "0" } });
    ui.pump();
    EXPECT_EQ(step->confirmBtn->currentTitle(), "下一步");
    ASSERT_TRUE(ui.type(*step->pwdTF, "secret12"));
    const auto registrationsBefore = requestsTo("user/register");
    ASSERT_TRUE(ui.tap(*step->confirmBtn));
    EXPECT_EQ(requestsTo("user/register"), registrationsBefore + 1);

    // Recovery reads "确认" whatever the switch says.
    JOVLoginInfoTools::savekGameGetModel({ { "real_register", "1" } });
    EXPECT_EQ(pushRecoveryStep()->confirmBtn->currentTitle(), "确认");
}

TEST_F(RegistrationStepsTest, ThePasswordCutNeverSplitsACharacterAndTheEyeShowsIt)
{
    auto step = pushStep<JOVSetPWDVC>({ { "real_register", "0" } }, phoneFields);
    // Cutting at exactly 15 would leave half a surrogate pair, which no longer encodes a
    // character. The field therefore ends up one short of its limit, at 14.
    ASSERT_TRUE(ui.type(*step->pwdTF, "abcdefghijklmn\xF0\x9F\x98\x80"));
    // Fourteen units and a pair of two: the pair would pass the fifteenth unit, so it goes whole.
    EXPECT_EQ(step->pwdTF->text(), "abcdefghijklmn");
    EXPECT_TRUE(step->pwdTF->isSecureTextEntry());
    EXPECT_TRUE(step->eyeBtn->isSelected());
    ASSERT_TRUE(ui.tap(*step->eyeBtn));
    EXPECT_FALSE(step->pwdTF->isSecureTextEntry());
    ASSERT_TRUE(ui.tap(*step->eyeBtn));
    EXPECT_TRUE(step->pwdTF->isSecureTextEntry());
}

TEST_F(RegistrationStepsTest, AnSmsLoginsRegistrationSendsNoTypeAndLeavesNoLoginScreenBehind)
{
    startOver();
    JOVLoginInfoTools::savekGameGetModel({ { "real_register", "0" } });
    // The captcha's values of an earlier run, kept while the switch is off.
    JOVGT3VerifyManager::sharedInstance()->captchaDidReceiveResult("1",
        { { "geetest_challenge", "c-old" }, { "geetest_validate", "v-old" }, { "geetest_seccode", "s-old" } }, "");
    pushLogin();
    // The SMS login page stands where pushStep would put the registration screen, so this stack is
    // built by hand.
    stack->pushViewController(std::make_shared<JOVMsgLoginVC>(), false);
    auto step = std::make_shared<JOVSetPWDVC>();
    step->setIsRegister(true);
    step->setDataDic(smsLoginFields);
    stack->pushViewController(step, false);
    ui.pump();

    ASSERT_TRUE(ui.type(*step->pwdTF, "secret12"));
    ASSERT_TRUE(ui.tap(*step->confirmBtn));
    const auto* sent = env.server().lastRequestTo("user/register");
    ASSERT_NE(sent, nullptr);
    EXPECT_FALSE(sent->hasField("type"));
    EXPECT_EQ(sent->field("phone"), "13600136000");
    EXPECT_EQ(sent->field("code"), "123456");
    EXPECT_EQ(sent->field("password"), "secret12");
    // The shared manager's last values go along as they are, even though this registration showed
    // no captcha.
    EXPECT_EQ(sent->field("geetest_challenge"), "c-old");
    EXPECT_EQ(sent->field("geetest_validate"), "v-old");
    EXPECT_EQ(sent->field("geetest_seccode"), "s-old");
    expectRegisteredAndClosed(*step);
    // The opener and the controller beneath it remain: the login, SMS and password pages were all
    // taken away together.
    EXPECT_EQ(stack->viewControllers().size(), 2u);
}

TEST_F(RegistrationStepsTest, ARefusedRegistrationStoresNothingAndLeavesThePage)
{
    env.server().route("user/register", FakeReply::json(reply(0, stepsRegisteredData, "验证码错误")));
    auto step = pushStep<JOVSetPWDVC>({ { "real_register", "0" } }, phoneFields);
    ASSERT_TRUE(ui.type(*step->pwdTF, "secret12"));
    ASSERT_TRUE(ui.tap(*step->confirmBtn));
    EXPECT_EQ(toast(), "验证码错误");
    EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
    ui.advance(3);
    EXPECT_EQ(stack->topViewController(), step.get());
    EXPECT_EQ(step->pwdTF->text(), "secret12");
}

TEST_F(RegistrationStepsTest, ARecoveryResetsThePasswordAndASecondLaterReturnsToTheLoginScreen)
{
    env.server().route("user/forget_password", FakeReply::json(reply(200, nlohmann::json::object(), "密码重置成功")));
    auto step = pushRecoveryStep();
    // The login screen stands at index 2, above the opener. The three controllers left after the
    // close are the ones up to and including it.
    auto* login = stack->viewControllers()[2].get();
    ASSERT_NE(dynamic_cast<JOVLoginVC*>(login), nullptr);
    ASSERT_TRUE(ui.type(*step->pwdTF, "newpass99"));
    ASSERT_TRUE(ui.tap(*step->confirmBtn));
    const auto* sent = env.server().lastRequestTo("user/forget_password");
    ASSERT_NE(sent, nullptr);
    auto expected = recoveryFields;
    expected["password"] = "newpass99";
    for (const auto& [key, value] : expected)
        EXPECT_EQ(sent->field(key), value) << key;
    EXPECT_FALSE(sent->hasField("geetest_challenge"));
    EXPECT_EQ(requestsTo("user/register"), 0u);
    EXPECT_EQ(toast(), "密码重置成功");
    // A new password does not log in: the user has to do so on the login screen that comes back.
    EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
    ui.advance(0.9);
    EXPECT_EQ(stack->topViewController(), step.get());
    ui.advance(0.2);
    EXPECT_EQ(stack->topViewController(), login);
    EXPECT_EQ(stack->viewControllers().size(), 3u);

    // Without a login screen beneath there is nowhere to return to: the page stays.
    auto alone = pushRecoveryStep(false);
    ASSERT_TRUE(ui.type(*alone->pwdTF, "newpass99"));
    ASSERT_TRUE(ui.tap(*alone->confirmBtn));
    ui.advance(1.5);
    EXPECT_EQ(stack->topViewController(), alone.get());

    // A refusal shows its message and stays.
    env.server().route("user/forget_password", FakeReply::json(reply(0, nlohmann::json::object(), "验证码错误")));
    auto refused = pushRecoveryStep();
    ASSERT_TRUE(ui.type(*refused->pwdTF, "newpass99"));
    ASSERT_TRUE(ui.tap(*refused->confirmBtn));
    EXPECT_EQ(toast(), "验证码错误");
    ui.advance(1.5);
    EXPECT_EQ(stack->topViewController(), refused.get());
}

TEST_F(RegistrationStepsTest, ARecoveryPageLeftBeforeItsCloseClosesNothing)
{
    env.server().route("user/forget_password", FakeReply::json(reply(200, nlohmann::json::object(), "密码重置成功")));
    auto step = pushRecoveryStep();
    ASSERT_TRUE(ui.type(*step->pwdTF, "newpass99"));
    ASSERT_TRUE(ui.tap(*step->confirmBtn));
    // Leaves within the second between the answer and the close. The local step still holds the
    // page, so the close is not dropped just because the page was destroyed: it has to be held
    // back for a page that has left the stack.
    stack->popViewController(false);
    ui.pump();
    // The login screen still lies below, so a late close would have somewhere to go and would
    // change the top page.
    auto* codePage = stack->topViewController();
    ui.advance(1.5);
    EXPECT_EQ(stack->topViewController(), codePage);
}

TEST_F(RegistrationStepsTest, TheRealNameStepWithoutASwitchRecordWantsBothFieldsButSendsNeither)
{
    const RequestParameters accountFields { { "phone", "newplayer1" }, { "password", "secret12" }, { "type", "2" }, { "img_verify_code", "2468" } };
    auto step = pushStep<JOVAuthenticationVC>(nlohmann::json::object(), accountFields);
    // pushStep has stored an empty record. Taking it away after the page is built leaves the tap
    // with no record at all.
    platform::core::UserDefaults::current().removeObjectForKey("kJOVGameGetModelInfomation");
    EXPECT_FALSE(step->registerBtn->isEnabled());
    // 22 characters are typed and 18 kept: the cut falls after "Is" and its space, and that space
    // is not trimmed.
    ASSERT_TRUE(ui.type(*step->nameTF, "Zhang San Feng Is Long"));
    // Cut at 18, the same for both fields.
    EXPECT_EQ(step->nameTF->text(), "Zhang San Feng Is ");
    EXPECT_FALSE(step->registerBtn->isEnabled());
    // 19 digits become 18. They are not a valid id, yet the button comes on and the registration
    // goes through, because without the switch record nothing checks them.
    ASSERT_TRUE(ui.type(*step->idCardTF, "1234567890123456789"));
    EXPECT_EQ(step->idCardTF->text(), "123456789012345678");
    EXPECT_TRUE(step->registerBtn->isEnabled());
    ASSERT_TRUE(ui.tap(*step->registerBtn));
    const auto* sent = env.server().lastRequestTo("user/register");
    ASSERT_NE(sent, nullptr);
    EXPECT_FALSE(sent->hasField("real_name"));
    EXPECT_FALSE(sent->hasField("idcard"));
    EXPECT_EQ(sent->field("type"), "2");
    expectRegisteredAndClosed(*step);
}

TEST_F(RegistrationStepsTest, UnderTwoTypingOneFieldWantsTheOtherAndSendsNeither)
{
    const RequestParameters accountFields { { "phone", "newplayer1" }, { "password", "secret12" }, { "type", "2" } };
    auto step = pushStep<JOVAuthenticationVC>({ { "real_register", "2" } }, accountFields);
    EXPECT_TRUE(step->registerBtn->isEnabled());
    ASSERT_TRUE(ui.type(*step->nameTF, "张三"));
    // Both fields empty or both filled lets the button work; one alone turns it off. Even when
    // filled, they are left out of the request under "2".
    EXPECT_FALSE(step->registerBtn->isEnabled());
    ASSERT_TRUE(ui.type(*step->idCardTF, "11010519491231002X"));
    ASSERT_TRUE(ui.tap(*step->registerBtn));
    const auto* sent = env.server().lastRequestTo("user/register");
    ASSERT_NE(sent, nullptr);
    EXPECT_FALSE(sent->hasField("real_name"));
    EXPECT_FALSE(sent->hasField("idcard"));
}

TEST_F(RegistrationStepsTest, TheRealNameStepsAgreementLineNeedsBothTitlesAndEachHalfOpensItsPage)
{
    const RequestParameters accountFields { { "phone", "newplayer1" }, { "password", "secret12" }, { "type", "2" } };
    // One title is not enough: the line has to name both pages, so neither its label nor its
    // buttons are made.
    JOVLoginInfoTools::saveJOVUserProtocolModel({ { "privacy_title", "隐私政策" } });
    auto without = pushStep<JOVAuthenticationVC>({ { "real_register", "1" } }, accountFields);
    EXPECT_EQ(without->agreeLab, nullptr);
    EXPECT_TRUE(without->agreeBtns.empty());
    const auto backPlace = without->changeBtn->frame();

    JOVLoginInfoTools::saveJOVUserProtocolModel(stepAgreements);
    const std::tuple<int, const char*, const char*> halves[] = {
        { 0, "http://box.example/privacy", "隐私政策" },
        { 1, "http://box.example/agreement", "用户协议" },
    };
    for (const auto& [tag, address, title] : halves) {
        // The tap leaves a web page on top, so the second half needs a step of its own.
        auto step = pushStep<JOVAuthenticationVC>({ { "real_register", "1" } }, accountFields);
        ASSERT_NE(step->agreeLab, nullptr);
        EXPECT_EQ(step->agreeLab->text(), "继续即表示同意《隐私政策》与《用户协议》");
        EXPECT_EQ(step->changeBtn->frame(), backPlace);
        // The halves meet in the middle of the view. At a width of 375 the taps would land at
        // 177.5 and 197.5, ten points to either side.
        const double half = step->view()->frame().width() / 2;
        const auto line = step->agreeLab->frameInWindow();
        ASSERT_TRUE(ui.tapAt({ tag == 0 ? half - 10 : half + 10, line.midY() }));
        auto* page = dynamic_cast<JOVWkWebViewVC*>(stack->topViewController());
        ASSERT_NE(page, nullptr) << title;
        EXPECT_EQ(page->wkWebViewType(), WkWebViewType::url);
        EXPECT_EQ(page->urlStr(), address);
        EXPECT_EQ(page->titleStr(), title);
    }

    // "上一步" goes back one page.
    auto step = pushStep<JOVAuthenticationVC>({ { "real_register", "1" } }, accountFields);
    ASSERT_TRUE(ui.screenshotNamed("registration-real-name"));
    ASSERT_TRUE(ui.tapText("上一步"));
    ui.advance(1);
    EXPECT_NE(dynamic_cast<JOVRegisterVC*>(stack->topViewController()), nullptr);
}
