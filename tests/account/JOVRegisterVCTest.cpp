/*
 * Drives the registration screen through a simulated user interface and a fake server, and checks
 * what it shows, what it sends and which screen ends on top. The fixture installs successful
 * replies and stored settings, pushRegister opens the screen, and the fill helpers type into its
 * phone or account form. A test that needs another outcome replaces a route or a stored record.
 * Settings have to be in place before the screen is pushed, because it reads them while it is
 * built. The clock moves only when a test advances it, which is how messages, the countdown and
 * the delayed closing are timed.
 */
#include "account/JOVAuthenticationVC.h"
#include "account/JOVRegisterVC.h"
#include "account/JOVSetPWDVC.h"
#include "account/LoginFlowStack.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/core/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/sdk/SlideCaptcha.h"
#include "platform/ui/Button.h"
#include "tests/account/LoginScreenFixture.h"
#include "tests/support/DoubleTap.h"
#include "web/JOVWkWebViewVC.h"

#include <optional>

using namespace login_test;
using namespace platform::ui;
using platform::sdk::SlideCaptchaView;

namespace {

// The data of a successful registration. The token is what the tests read back from the stored
// login, and without one the screen refuses to log in.
const nlohmann::json registeredData { { "token", "tk-registered" }, { "user_id", "10009" }, { "account", "newplayer1" } };
// Both titles are present, which the agreement line requires. The address that goes with
// post_title sits under the plain key "url", while the privacy page has a prefixed key.
const nlohmann::json bothAgreements { { "privacy_title", "隐私政策" }, { "privacy_url", "http://box.example/privacy" },
    { "post_title", "用户协议" }, { "url", "http://box.example/agreement" } };

class RegisterTest : public LoginScreenTest {
protected:
    // GoogleTest builds a new fixture object for each test, so a route replaced in one test is set
    // back here for the next.
    RegisterTest()
    {
        env.server().route("user/is_ban", FakeReply::json(reply(200)));
        env.server().route("user/send_sms", FakeReply::json(reply(200, {}, "发送成功")));
        env.server().route("user/checkphonecode", FakeReply::json(reply(200, {}, "验证成功")));
        env.server().route("user/register", FakeReply::json(reply(200, registeredData, "注册成功")));
        // With this record stored, the screen has no need to request user/protocol, and both
        // halves of the agreement line have a page to open.
        JOVLoginInfoTools::saveJOVUserProtocolModel(bothAgreements);
        // "0" lets the account form register directly. Another value, or none, sends the user on
        // to the real-name screen instead.
        JOVLoginInfoTools::savekGameGetModel({ { "real_register", "0" } });
    }

    // The registration as the password screen's "注册" opens it.
    std::shared_ptr<JOVRegisterVC> pushRegister()
    {
        pushLogin();
        EXPECT_TRUE(ui.tapText("注册"));
        auto* registration = dynamic_cast<JOVRegisterVC*>(stack->topViewController());
        EXPECT_NE(registration, nullptr);
        // Turns the stack's bare pointer into an owning one, so a test can go on reading the
        // screen after it has been popped. If another screen is on top, the failure is recorded
        // and null is returned.
        return registration ? std::static_pointer_cast<JOVRegisterVC>(registration->shared_from_this()) : nullptr;
    }

    // Replaces what each field holds, in the order given. A failed ASSERT leaves only this helper,
    // not the test that called it, so the test runs on with a half-filled form.
    void fill(const std::vector<std::pair<std::shared_ptr<TextField>, std::string>>& fields)
    {
        for (const auto& [field, text] : fields) {
            ASSERT_TRUE(ui.clear(*field));
            // An empty text means that the field ends up empty: it has been cleared above and
            // nothing is typed into it.
            if (!text.empty()) {
                ASSERT_TRUE(ui.type(*field, text));
            }
        }
    }

    // Leaving out the SMS code clears its field as well, which keeps the register button disabled
    // while the code button can still be tapped.
    void fillPhoneForm(JOVRegisterVC& registration, const std::string& phone, const std::string& picture, const std::string& code = "")
    {
        fill({ { registration.phoneTF, phone }, { registration.imgPhoneCodeTF, picture }, { registration.codeTF, code } });
    }

    // Types into the account form without switching to it; the tests bring that form up first.
    void fillAccountForm(JOVRegisterVC& registration, const std::string& account, const std::string& password,
        const std::string& repeated, const std::string& picture)
    {
        fill({ { registration.accountTF, account }, { registration.pwdTF, password }, { registration.confirmPWDTF, repeated },
            { registration.imgAccCodeTF, picture } });
    }

    // The account form, filled validly.
    void showValidAccountForm(JOVRegisterVC& registration)
    {
        // The link carries this title only while the phone form is shown, so tapping it with the
        // account form already up would find nothing.
        if (registration.isPhoneRegistr) {
            ASSERT_TRUE(ui.tapText("普通账号注册"));
        }
        // Ten characters for the account and eight for the password, both inside the range of 6 to
        // 15, with equal passwords and a picture code, so that no check stops the tap.
        fillAccountForm(registration, "newplayer1", "secret12", "secret12", "2468");
    }

    // Null stands both for a button that was not found and for a button without an image, so a
    // test expecting null cannot tell the two apart.
    std::shared_ptr<platform::graphics::Image> picture(int tag)
    {
        auto* button = dynamic_cast<Button*>(ui.findTag(tag, nullptr));
        if (!button)
            button = dynamic_cast<Button*>(stack->topViewController()->view()->viewWithTag(tag));
        return button ? button->image(ControlState::normal) : nullptr;
    }

    // Finds a link by its exact title. The result points into the screen's own view tree, so copy
    // what you need from it, as the agreement test does with the frame, before the screen is
    // replaced.
    View* switchLink(const char* title)
    {
        for (auto* button : ui.findAll<Button>(nullptr, false)) {
            if (button->currentTitle() == title)
                return button;
        }
        return nullptr;
    }
};

} // namespace

// Follows the number of picture requests through the whole test: 2 after building, 3 and 4 after
// the two switches, 5 after a tap on the picture. Typed text has to survive both switches.
TEST_F(RegisterTest, OpensOnThePhoneFormAndTheSwitchKeepsWhatWasTypedAndFetchesAPictureForTheFormShown)
{
    auto registration = pushRegister();
    ASSERT_NE(registration, nullptr);
    EXPECT_TRUE(stack->lastTransitionAnimated());
    EXPECT_TRUE(registration->isPhoneRegistr);
    EXPECT_FALSE(registration->canNext);
    EXPECT_FALSE(registration->phoneView->isHidden());
    EXPECT_TRUE(registration->accountView->isHidden());
    EXPECT_TRUE(registration->lineView->isHidden());
    for (const char* shown : { "手机注册", "获取验证码", "同意协议并注册", "普通账号注册" })
        EXPECT_NE(ui.findText(shown), nullptr) << shown;
    EXPECT_EQ(registration->phoneTF->placeholder(), "请输入手机号");
    // The picture code and the SMS code ask alike; the picture beside the one tells them apart.
    EXPECT_EQ(registration->imgPhoneCodeTF->placeholder(), "请输入验证码");
    EXPECT_EQ(registration->codeTF->placeholder(), "请输入验证码");
    EXPECT_EQ(registration->phoneTF->keyboardType(), KeyboardType::numberPad);
    EXPECT_EQ(registration->codeTF->keyboardType(), KeyboardType::numberPad);
    EXPECT_TRUE(registration->pwdTF->isSecureTextEntry());
    EXPECT_TRUE(registration->confirmPWDTF->isSecureTextEntry());
    EXPECT_EQ(registration->accountTF->placeholder(), "账号（6-15位字母或数字）");
    // One icon for each input row, three on the phone form and four on the account form, in a
    // single list. Index 0 is the phone and 1 its picture code, while 4 and 5 are the password and
    // its repetition.
    EXPECT_EQ(registration->btnViewMutArr.size(), 7u);
    EXPECT_FALSE(registration->registerBtn->isEnabled());
    EXPECT_FALSE(registration->nextBtn->isEnabled());
    // The disabled button differs in colour and not just in opacity: #3C93FF at 0.46 here, against
    // solid #2089FE once the form is filled.
    EXPECT_EQ(registration->registerBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#3C93FF", 0.46));
    // Both fetches of the building count the phone form as shown.
    EXPECT_EQ(requestsTo("user/imageVerify"), 2u);
    EXPECT_NE(picture(JOVRegisterVC::imgPhoneCodeBtnTag), nullptr);
    // The hidden form has no picture yet; it gets its first one when the user switches to it.
    EXPECT_EQ(picture(JOVRegisterVC::imgAccCodeBtnTag), nullptr);
    ui.screenshotNamed("register-phone");

    fillPhoneForm(*registration, "13800138000", "2468");
    ASSERT_TRUE(ui.tapText("普通账号注册"));
    EXPECT_FALSE(registration->isPhoneRegistr);
    EXPECT_TRUE(registration->phoneView->isHidden());
    EXPECT_FALSE(registration->accountView->isHidden());
    EXPECT_EQ(requestsTo("user/imageVerify"), 3u);
    EXPECT_NE(picture(JOVRegisterVC::imgAccCodeBtnTag), nullptr);
    EXPECT_NE(ui.findText("账号注册"), nullptr);
    EXPECT_NE(ui.findText("同意协议并注册"), nullptr);
    fillAccountForm(*registration, "newplayer1", "secret12", "", "");
    ui.screenshotNamed("register-account");

    // The link back reads "手机号注册", one character longer than the phone form's heading "手机注册", so
    // the two texts are not interchangeable in a lookup.
    ASSERT_TRUE(ui.tapText("手机号注册"));
    EXPECT_TRUE(registration->isPhoneRegistr);
    EXPECT_EQ(requestsTo("user/imageVerify"), 4u);
    EXPECT_EQ(registration->phoneTF->text(), "13800138000");
    EXPECT_EQ(registration->imgPhoneCodeTF->text(), "2468");
    EXPECT_EQ(registration->accountTF->text(), "newplayer1");
    // A tap on the picture fetches another for its form.
    ASSERT_TRUE(ui.tap(*ui.findTag(JOVRegisterVC::imgPhoneCodeBtnTag)));
    EXPECT_EQ(requestsTo("user/imageVerify"), 5u);
}

// Covers what happens while typing: the cut at eleven, the state of the two buttons and the row
// icons. The checks made at a tap have their own tests.
TEST_F(RegisterTest, ThePhoneFormCutsAtElevenAndEachFieldLightsOnlyItsOwnRowsIcon)
{
    auto registration = pushRegister();
    // Twelve digits lose the last one, and twelve letters end at K. The emoji would be the
    // eleventh character, but it takes two UTF-16 units and so would reach 12; it is dropped whole
    // rather than split.
    fillPhoneForm(*registration, "138001380001", "ABCDEFGHIJKL", "1234567890😀");
    EXPECT_EQ(registration->phoneTF->text(), "13800138000");
    EXPECT_EQ(registration->imgPhoneCodeTF->text(), "ABCDEFGHIJK");
    EXPECT_EQ(registration->codeTF->text(), "1234567890");
    EXPECT_TRUE(registration->registerBtn->isEnabled());
    EXPECT_EQ(registration->registerBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#2089FE", 1));
    // Every field of the three counts for the button.
    ASSERT_TRUE(ui.clear(*registration->imgPhoneCodeTF));
    EXPECT_FALSE(registration->registerBtn->isEnabled());
    // Clearing a field turns off the icon of its own row and leaves the phone's icon lit.
    EXPECT_FALSE(registration->btnViewMutArr[1]->isSelected());
    EXPECT_TRUE(registration->btnViewMutArr[0]->isSelected());

    ASSERT_TRUE(ui.tapText("普通账号注册"));
    // The icons are reset by hand, so that whatever is lit afterwards comes from typing the
    // password alone.
    for (const auto& icon : registration->btnViewMutArr)
        icon->setSelected(false);
    // The account form keeps 16 characters and more: only the checks judge them.
    ASSERT_TRUE(ui.type(*registration->pwdTF, "abcdefghijklmnop"));
    EXPECT_EQ(registration->pwdTF->text(), "abcdefghijklmnop");
    for (std::size_t index = 0; index < registration->btnViewMutArr.size(); ++index)
        EXPECT_EQ(registration->btnViewMutArr[index]->isSelected(), index == 4) << index;
    EXPECT_FALSE(registration->nextBtn->isEnabled());
    // The repetition "x" does not match the password, yet the button is enabled: it asks only
    // whether the fields are filled. Whether the passwords agree is checked at the tap.
    fillAccountForm(*registration, "newplayer1", "secret12", "x", "2468");
    EXPECT_TRUE(registration->nextBtn->isEnabled());
    ASSERT_TRUE(ui.clear(*registration->confirmPWDTF));
    EXPECT_FALSE(registration->nextBtn->isEnabled());
    EXPECT_FALSE(registration->btnViewMutArr[5]->isSelected());
}

// The refused cases must leave the server without a request; the accepted one is then checked
// field by field.
TEST_F(RegisterTest, TheCodeRequestWantsElevenDigitsAndThePictureCodeThenSendsRegistrationsReg)
{
    auto registration = pushRegister();
    struct Case {
        const char* phone;
        const char* picture;
        const char* shown;
    };
    // Ten digits fail on length. The second number has eleven characters but ends in a letter, so
    // length alone is not enough. The third has a valid number and fails on the missing picture
    // code.
    const Case refused[] = {
        { "1380013800", "2468", "请输入11位手机号码" },
        { "1380013800a", "2468", "请输入11位手机号码" },
        { "13800138000", "", "图片验证码不能为空" },
    };
    for (const auto& [phone, code, shown] : refused) {
        fillPhoneForm(*registration, phone, code);
        ASSERT_TRUE(ui.tap(*registration->codeBtn));
        EXPECT_EQ(toast(), shown) << phone;
        EXPECT_EQ(requestsTo("user/send_sms"), 0u);
        // Long enough for the message to disappear, so the next round reads its own and not this
        // one.
        ui.advance(1.5);
    }
    fillPhoneForm(*registration, "13800138000", "2468");
    ASSERT_TRUE(ui.tap(*registration->codeBtn));
    const auto* sent = env.server().lastRequestTo("user/send_sms");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("phone"), "13800138000");
    // The phone number is sent twice, as the phone and as the account.
    EXPECT_EQ(sent->field("account"), "13800138000");
    EXPECT_EQ(sent->field("reg"), "1");
    EXPECT_EQ(sent->field("img_verify_code"), "2468");
    EXPECT_FALSE(registration->phoneTF->isFirstResponder());
}

// The first part runs a countdown to its end, the second leaves the screen in the middle of one.
TEST_F(RegisterTest, ASentCodeCountsDownSixtySecondsAndTheCountdownStopsWithTheScreen)
{
    auto registration = pushRegister();
    fillPhoneForm(*registration, "13800138000", "2468");
    ASSERT_TRUE(ui.tap(*registration->codeBtn));
    EXPECT_EQ(toast(), "发送成功");
    EXPECT_TRUE(registration->canNext);
    EXPECT_EQ(registration->codeBtn->currentTitle(), "60s后重新获取");
    EXPECT_FALSE(registration->codeBtn->isEnabled());
    ui.advance(1);
    EXPECT_EQ(registration->codeBtn->currentTitle(), "59s后重新获取");
    // A switch of forms lets it run on.
    ASSERT_TRUE(ui.tapText("普通账号注册"));
    // With the second already passed this makes 59, so one is left. The next one brings the count
    // to 0, restores the title and enables the button again.
    ui.advance(58);
    EXPECT_EQ(registration->codeBtn->currentTitle(), "1s后重新获取");
    ui.advance(1);
    EXPECT_EQ(registration->codeBtn->currentTitle(), "获取验证码");
    EXPECT_TRUE(registration->codeBtn->isEnabled());
    EXPECT_EQ(registration->secondsCountDown(), 0);

    ASSERT_TRUE(ui.tapText("手机号注册"));
    ASSERT_TRUE(ui.tap(*registration->codeBtn));
    ui.advance(3);
    EXPECT_EQ(registration->secondsCountDown(), 57);
    // Three seconds have brought the count to 57. The test still owns the screen after the pop, so
    // an unchanged 57 ten seconds later shows that the timer has stopped and not merely that the
    // screen is gone.
    ASSERT_TRUE(ui.tap(*registration->bBackBtn));
    ui.advance(10);
    EXPECT_EQ(registration->secondsCountDown(), 57);
}

// A picture code is renewed after a refusal, and the order is part of the rule: the request for
// the new picture goes out before the message appears.
TEST_F(RegisterTest, ARefusedCodeRequestFetchesANewPictureBeforeItsMessage)
{
    auto registration = pushRegister();
    // The three ways to fail: a refusal with its own message, one without a message, which falls
    // back to the default title, and a request that gets no answer at all.
    const std::pair<FakeReply, std::string> refusals[] = {
        { FakeReply::json(reply(0, {}, "该手机号已注册")), "该手机号已注册" },
        { FakeReply::json({ { "code", 0 } }), JOVBaseTipsView::defaultTitle },
        { FakeReply::transportFailure(), "盒子开小差啦" },
    };
    std::size_t pictures = requestsTo("user/imageVerify");
    for (const auto& [answer, shown] : refusals) {
        // The picture route is replaced at the moment the code request arrives, so its check runs
        // on the fetch that follows the refusal. There the toast must still be empty. The answer
        // is copied by an initialised capture because C++17 lambdas cannot capture a structured
        // binding directly.
        env.server().route("user/send_sms", [this, answer = answer](const platform::testing::FakeRequest&) {
            env.server().route("user/imageVerify", [this](const platform::testing::FakeRequest&) {
                EXPECT_EQ(toast(), "");
                return FakeReply::bytes(captchaPicture(), "image/png");
            });
            return answer;
        });
        fillPhoneForm(*registration, "13800138000", "2468");
        ASSERT_TRUE(ui.tap(*registration->codeBtn));
        // Exactly one more picture in each round, counted from those fetched while the screen was
        // built.
        EXPECT_EQ(requestsTo("user/imageVerify"), ++pictures);
        EXPECT_EQ(toast(), shown);
        // A refusal starts no countdown, so the user can ask again at once, and the form still
        // counts as having no code sent.
        EXPECT_EQ(registration->codeBtn->currentTitle(), "获取验证码");
        EXPECT_FALSE(registration->canNext);
        ui.advance(1.5);
    }
}

// Walks through the button's conditions in turn: a code must have been sent, the picture code must
// be there, and the server must accept the SMS code. Only then does the password screen open.
TEST_F(RegisterTest, ThePhoneFormsButtonWantsASentCodeAndThePictureThenChecksTheCodeAndGoesOnToThePassword)
{
    auto registration = pushRegister();
    fillPhoneForm(*registration, "13800138000", "2468", "123456");
    // The three fields are filled and the button is enabled, yet the tap is refused, because
    // typing a code does not replace having requested one.
    ASSERT_TRUE(ui.tap(*registration->registerBtn));
    EXPECT_EQ(toast(), "请先获取验证码");
    ui.advance(1.5);
    ASSERT_TRUE(ui.tap(*registration->codeBtn));
    ui.advance(1.5);
    ASSERT_TRUE(ui.clear(*registration->imgPhoneCodeTF));
    // Clearing the picture code has disabled the button. It is enabled by hand so that the tap
    // reaches the check behind it.
    registration->registerBtn->setEnabled(true);
    ASSERT_TRUE(ui.tap(*registration->registerBtn));
    EXPECT_EQ(toast(), "图片验证码不能为空");
    EXPECT_EQ(requestsTo("user/checkphonecode"), 0u);
    ui.advance(1.5);

    // A refused code: its message, and no new picture.
    env.server().route("user/checkphonecode", FakeReply::json(reply(0, {}, "验证码错误")));
    fillPhoneForm(*registration, "13800138000", "2468", "654321");
    const auto pictures = requestsTo("user/imageVerify");
    ASSERT_TRUE(ui.tap(*registration->registerBtn));
    EXPECT_EQ(toast(), "验证码错误");
    EXPECT_EQ(requestsTo("user/imageVerify"), pictures);
    EXPECT_EQ(stack->topViewController(), registration.get());
    ui.advance(1.5);

    env.server().route("user/checkphonecode", FakeReply::json(reply(200, {}, "验证成功")));
    fillPhoneForm(*registration, "13800138000", "2468", "123456");
    ASSERT_TRUE(ui.tap(*registration->registerBtn));
    const auto* checked = env.server().lastRequestTo("user/checkphonecode");
    EXPECT_EQ(checked->field("phone"), "13800138000");
    EXPECT_EQ(checked->field("code"), "123456");
    auto* setPassword = dynamic_cast<JOVSetPWDVC*>(stack->topViewController());
    ASSERT_NE(setPassword, nullptr);
    EXPECT_TRUE(stack->lastTransitionAnimated());
    EXPECT_TRUE(setPassword->isRegister());
    // The password screen receives the checked values and no password yet. Type "1" marks the
    // phone route, where the account form sends "2". The registration itself has not been sent at
    // this point.
    EXPECT_EQ(setPassword->dataDic(),
        (RequestParameters { { "phone", "13800138000" }, { "code", "123456" }, { "type", "1" }, { "img_verify_code", "2468" } }));
    EXPECT_EQ(requestsTo("user/register"), 0u);
}

// Each case breaks one rule and keeps the others, so the message shown names the check that
// stopped it.
TEST_F(RegisterTest, TheAccountFormChecksInItsOrderAndSendsNothingOnAFailure)
{
    auto registration = pushRegister();
    ASSERT_TRUE(ui.tapText("普通账号注册"));
    struct Case {
        const char* account;
        const char* password;
        const char* repeated;
        const char* picture;
        const char* shown;
    };
    // Five and sixteen characters lie just outside the range of 6 to 15, and the underscore is
    // neither letter nor digit. "abc12" stands in both password fields, so that its length fails
    // and not the comparison; "Secret12" differs only in case.
    const Case cases[] = {
        { "abcde", "secret12", "secret12", "2468", "账号为6-15位字母或数字组合" },
        { "abcdefghijklmnop", "secret12", "secret12", "2468", "账号为6-15位字母或数字组合" },
        { "new_player", "secret12", "secret12", "2468", "账号为6-15位字母或数字组合" },
        { "newplayer1", "abc12", "abc12", "2468", "密码为6-15位字母或数字组合" },
        { "newplayer1", "secret12", "Secret12", "2468", "两次输入的密码不一致" },
        { "newplayer1", "secret12", "secret12", "", "图片验证码不能为空" },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.shown);
        fillAccountForm(*registration, item.account, item.password, item.repeated, item.picture);
        // The last case leaves a field empty, which disables the button. Enabling it by hand lets
        // the check at the tap speak for itself.
        registration->nextBtn->setEnabled(true);
        ASSERT_TRUE(ui.tap(*registration->nextBtn));
        EXPECT_EQ(toast(), item.shown);
        ui.advance(1.5);
    }
    EXPECT_EQ(requestsTo("user/register"), 0u);
    EXPECT_EQ(stack->topViewController(), registration.get());
    // The captcha comes after the checks, so a refused form does not open one.
    EXPECT_FALSE(JOVGT3VerifyManager::sharedInstance()->manager().isShown());
}

// The button's title is fixed when the screen is built, while the route is chosen at the tap. Only
// the value "0" registers here; other values, a missing key and a missing record lead to the
// real-name screen.
TEST_F(RegisterTest, TheRealNameSwitchNamesTheButtonWhenBuiltAndChoosesTheRouteAtTheTap)
{
    struct Case {
        const char* name;
        std::optional<nlohmann::json> switches;
        bool registersHere;
    };
    const Case cases[] = {
        { "0", nlohmann::json { { "real_register", "0" } }, true },
        { "1", nlohmann::json { { "real_register", "1" } }, false },
        { "2", nlohmann::json { { "real_register", "2" } }, false },
        { "missing", nlohmann::json { { "model", "1" } }, false },
        { "no record", std::nullopt, false },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        startOver();
        // The request log starts empty in each round, because the counts below are meant for one
        // screen only.
        env.server().clearRequests();
        if (item.switches) {
            JOVLoginInfoTools::savekGameGetModel(*item.switches);
        } else {
            // None had come: the tap asks for them, and the server's come without the switch.
            platform::core::UserDefaults::current().removeObjectForKey("kJOVGameGetModelInfomation");
            // Held before the screen is pushed, so the request made while building is still open
            // when the button is tapped.
            env.server().setHoldsReplies("game/getModel", true);
            env.server().route("game/getModel", FakeReply::json(reply(200, { { "model", "1" } })));
        }
        auto registration = pushRegister();
        ASSERT_NE(registration, nullptr);
        EXPECT_EQ(registration->nextBtn->currentTitle(), item.registersHere ? "同意协议并注册" : "下一步");
        showValidAccountForm(*registration);
        ASSERT_TRUE(ui.tap(*registration->nextBtn));
        if (!item.switches) {
            // The screen asked for them when it was built; the tap waits for that request.
            EXPECT_EQ(stack->topViewController(), registration.get());
            // One request in all: the tap has joined the one already open and has not sent a
            // second.
            ASSERT_EQ(requestsTo("game/getModel"), 1u);
            env.server().setHoldsReplies("game/getModel", false);
            env.server().deliverHeldReply("game/getModel", 0);
            ui.pump();
        }
        if (item.registersHere) {
            const auto* sent = env.server().lastRequestTo("user/register");
            ASSERT_NE(sent, nullptr);
            // The account name travels under the key "phone" here too; type "2" tells the server
            // which form it came from.
            EXPECT_EQ(sent->field("phone"), "newplayer1");
            EXPECT_EQ(sent->field("password"), "secret12");
            EXPECT_EQ(sent->field("type"), "2");
            EXPECT_EQ(sent->field("img_verify_code"), "2468");
            // The captcha keys are part of the request even though no slider was solved in this
            // test, so only their presence is checked and not their content.
            for (const char* key : { "geetest_challenge", "geetest_validate", "geetest_seccode" })
                EXPECT_TRUE(sent->hasField(key)) << key;
            EXPECT_EQ(toast(), "注册成功");
            ui.advance(1.5);
            continue;
        }
        EXPECT_EQ(requestsTo("user/register"), 0u);
        auto* realName = dynamic_cast<JOVAuthenticationVC*>(stack->topViewController());
        ASSERT_NE(realName, nullptr);
        EXPECT_TRUE(stack->lastTransitionAnimated());
        // The comparison is exact: the real-name screen receives the four form values and none of
        // the captcha's.
        EXPECT_EQ(realName->dataDic(),
            (RequestParameters { { "phone", "newplayer1" }, { "password", "secret12" }, { "type", "2" }, { "img_verify_code", "2468" } }));
    }
}

// Closes the captcha once, then solves it for two registrations in a row. The refusal by the
// server keeps the form open, which is what makes the second attempt possible.
TEST_F(RegisterTest, TheRegistrationCarriesTheValuesOfTheCaptchaSolvedForItAndAClosedCaptchaSendsNothing)
{
    // This switch makes the tap open the captcha instead of sending the registration directly.
    env.server().route("user/thirdparty", FakeReply::json(ways({ { "smart_verify_switch", "1" } })));
    // The counter gives every initialisation its own challenge, c1, c2 and so on, so a value left
    // over from an earlier captcha can be recognised.
    int challenges = 0;
    env.server().route("Gt/init", [&challenges](const platform::testing::FakeRequest&) {
        return FakeReply::json({ { "success", 1 }, { "challenge", "c" + std::to_string(++challenges) } });
    });
    env.server().route("user/register", FakeReply::json(reply(0, {}, "该账号已被注册")));
    auto registration = pushRegister();
    showValidAccountForm(*registration);

    const auto captcha = JOVGT3VerifyManager::sharedInstance();
    ASSERT_TRUE(ui.tap(*registration->nextBtn));
    ASSERT_NE(captcha->manager().view(), nullptr);
    ASSERT_TRUE(ui.tap(captcha->manager().view()->closeButton()));
    EXPECT_EQ(requestsTo("user/register"), 0u);
    EXPECT_EQ(stack->topViewController(), registration.get());

    std::vector<std::string> sentChallenges;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(ui.tap(*registration->nextBtn));
        // The captcha is up but not solved: the count is still 0 in the first round and 1 in the
        // second. It rises by one only after the slider.
        EXPECT_EQ(requestsTo("user/register"), static_cast<std::size_t>(attempt));
        ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
        const auto* sent = env.server().lastRequestTo("user/register");
        ASSERT_EQ(requestsTo("user/register"), static_cast<std::size_t>(attempt + 1));
        EXPECT_EQ(sent->field("geetest_challenge"), captcha->gt3Challenge());
        EXPECT_EQ(sent->field("geetest_validate"), captcha->gt3Validate());
        EXPECT_EQ(sent->field("geetest_seccode"), captcha->gt3Seccode());
        EXPECT_FALSE(sent->field("geetest_challenge").empty());
        sentChallenges.push_back(sent->field("geetest_challenge"));
        // Refused: the message, and the form as it was.
        EXPECT_EQ(toast(), "该账号已被注册");
        EXPECT_EQ(registration->accountTF->text(), "newplayer1");
        EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
        ui.advance(1.5);
    }
    // Equal values would mean that the second registration had reused the challenge of the first.
    EXPECT_NE(sentChallenges[0], sentChallenges[1]);
}

// First looks at the line with both titles present, then at its absence in three cases, and last
// at the page behind each half.
TEST_F(RegisterTest, TheAgreementLineNeedsBothTitlesAndEachHalfOpensItsPage)
{
    struct Case {
        const char* name;
        std::optional<nlohmann::json> agreements;
    };
    // An empty title and an absent key count alike, and one missing title is enough to leave out
    // the whole line.
    const Case missing[] = {
        { "no record", std::nullopt },
        { "no privacy title", nlohmann::json { { "privacy_title", "" }, { "post_title", "用户协议" } } },
        { "no agreement title", nlohmann::json { { "privacy_title", "隐私政策" } } },
    };
    auto withLine = pushRegister();
    // The link's place is copied while the line is present. The cases below compare against it,
    // since leaving out the line must not move the link.
    const auto linkPlace = switchLink("普通账号注册")->frame();
    ASSERT_NE(withLine->phoneAgreeLab, nullptr);
    EXPECT_EQ(withLine->phoneAgreeLab->text(), "继续即表示同意《隐私政策》与《用户协议》");
    ASSERT_TRUE(withLine->phoneAgreeLab->attributedText());
    const auto& styled = *withLine->phoneAgreeLab->attributedText();
    // The positions count characters, not bytes. The opening words take 0 to 6 and the first
    // bracket 7, so 8 lies inside the privacy title and has no colour of its own. The closing
    // bracket is 12, and 13 is the grey "与" between the titles.
    EXPECT_EQ(styled.attributesAt(0).color, JOVToolClass::getColorWithHexString("#666666", 1));
    EXPECT_EQ(styled.attributesAt(8).color, std::nullopt);
    EXPECT_EQ(styled.attributesAt(13).color, JOVToolClass::getColorWithHexString("#666666", 1));
    // Two halves on each of the two forms.
    EXPECT_EQ(withLine->agreeBtns.size(), 4u);
    ASSERT_NE(withLine->accountAgreeLab, nullptr);

    for (const auto& item : missing) {
        SCOPED_TRACE(item.name);
        startOver();
        if (item.agreements) {
            JOVLoginInfoTools::saveJOVUserProtocolModel(*item.agreements);
        } else {
            // None had come: the screen asks, and the server's names neither.
            platform::core::UserDefaults::current().removeObjectForKey("kJOVUserProtocolModelNotification");
            env.server().route("user/protocol", FakeReply::json(reply(200, { { "url", "http://box.example/agreement" } })));
        }
        auto registration = pushRegister();
        EXPECT_EQ(registration->phoneAgreeLab, nullptr);
        EXPECT_EQ(registration->accountAgreeLab, nullptr);
        EXPECT_TRUE(registration->agreeBtns.empty());
        EXPECT_EQ(ui.findTextContaining("继续即表示同意"), nullptr);
        EXPECT_EQ(switchLink("普通账号注册")->frame(), linkPlace);
        // The server is asked only when no record is stored; an incomplete record is used as it
        // is.
        EXPECT_EQ(requestsTo("user/protocol"), item.agreements ? 0u : 1u);
        env.server().clearRequests();
    }

    // The last case above has left an incomplete record behind, so the full one is stored again
    // before the line is needed.
    JOVLoginInfoTools::saveJOVUserProtocolModel(bothAgreements);
    const std::tuple<int, const char*, const char*> halves[] = {
        { 0, "http://box.example/privacy", "隐私政策" },
        { 1, "http://box.example/agreement", "用户协议" },
    };
    for (const auto& [tag, address, title] : halves) {
        startOver();
        auto registration = pushRegister();
        // On a view 320 wide, for example, the taps land at 150 and 170, close to the middle on
        // either side.
        const double half = registration->view()->frame().width() / 2;
        const auto line = registration->phoneAgreeLab->frameInWindow();
        // A finger on the line's left or right half, wherever the titles stand in it.
        ASSERT_TRUE(ui.tapAt({ tag == 0 ? half - 10 : half + 10, line.midY() }));
        auto* page = dynamic_cast<JOVWkWebViewVC*>(stack->topViewController());
        ASSERT_NE(page, nullptr) << title;
        EXPECT_EQ(page->wkWebViewType(), WkWebViewType::url);
        EXPECT_EQ(page->urlStr(), address);
        EXPECT_EQ(page->titleStr(), title);
        EXPECT_TRUE(stack->lastTransitionAnimated());
    }
}

// Three starting points for the same closing: a stack of several login screens, a tab's root
// directly below, and a user who leaves before the delay is over.
TEST_F(RegisterTest, ARegistrationMadeHereStoresTheLoginAndASecondLaterClosesToTheScreenBelowTheLoginScreens)
{
    // Through the password and the SMS screens.
    auto registration = pushRegister();
    // Puts an SMS login and a second registration above the first, so that closing has to remove
    // several login screens at once and not just the top one.
    stack->pushViewController(std::make_shared<JOVMsgLoginVC>(), false);
    stack->pushViewController(std::make_shared<JOVRegisterVC>(), false);
    ui.pump();
    registration = std::static_pointer_cast<JOVRegisterVC>(stack->topViewController()->shared_from_this());
    showValidAccountForm(*registration);
    ASSERT_TRUE(ui.tap(*registration->nextBtn));
    EXPECT_EQ(toast(), "注册成功");
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-registered"));
    EXPECT_TRUE(registration->isClosing());
    // At 0.9 seconds the screen is still there; the next 0.2 bring the total to 1.1, past the one
    // second of delay.
    ui.advance(0.9);
    EXPECT_EQ(stack->topViewController(), registration.get());
    ui.advance(0.2);
    EXPECT_EQ(stack->topViewController(), opener.get());
    EXPECT_TRUE(stack->lastTransitionAnimated());

    // Straight from a tab's root, as the mine tab opens it.
    startOver();
    // With the root alone below it, the root is the screen the closing has to arrive at.
    stack->setViewControllers({ root }, false);
    auto fromRoot = std::make_shared<JOVRegisterVC>();
    stack->pushViewController(fromRoot, false);
    ui.pump();
    showValidAccountForm(*fromRoot);
    ASSERT_TRUE(ui.tap(*fromRoot->nextBtn));
    ui.advance(1.1);
    EXPECT_EQ(stack->topViewController(), root.get());

    // Left before the second ran out: nothing more is popped.
    startOver();
    auto left = pushRegister();
    showValidAccountForm(*left);
    ASSERT_TRUE(ui.tap(*left->nextBtn));
    ui.advance(0.5);
    stack->popViewController(true);
    ui.pump();
    // Leaving the screen withdraws the pending closing. By the end 1.5 seconds have passed, and a
    // closing still waiting would have taken the login screen away too.
    EXPECT_FALSE(left->isClosing());
    ui.advance(1);
    EXPECT_NE(dynamic_cast<JOVLoginVC*>(stack->topViewController()), nullptr);
    EXPECT_EQ(stack->viewControllers().size(), 3u);
}

// A registration answered while the user reads a page opened over the form (an agreement): the login
// is stored and, a second later, the page the user reads stays on top.
TEST_F(RegisterTest, ARegistrationAnsweredAfterTheUserWentOnStoresTheLoginAndLeavesTheTopScreen)
{
    auto registration = pushRegister();
    showValidAccountForm(*registration);
    // Holding the reply makes room for the other page to be pushed between the tap and the answer.
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(*registration->nextBtn));
    ASSERT_EQ(env.server().heldReplyCount("user/register"), 1u);
    auto agreement = std::make_shared<platform::ui::ViewController>();
    stack->pushViewController(agreement, false);
    ui.pump();
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply("user/register", 0);
    ui.pump();
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-registered"));
    ui.advance(1.1);
    EXPECT_EQ(stack->topViewController(), agreement.get());
    EXPECT_TRUE(LoginFlowStack::holds(*registration));
}

// The server reports success, but the login depends on the token: without a usable one the screen
// shows its own failure message instead of the server's.
TEST_F(RegisterTest, ARegistrationAnsweredWithoutATokenStoresNothingAndKeepsTheForm)
{
    auto registration = pushRegister();
    showValidAccountForm(*registration);
    // An empty object, a null token beside a valid user id, and a plain string where an object is
    // expected.
    for (const auto& data : { nlohmann::json::object(), nlohmann::json { { "token", nullptr }, { "user_id", "10009" } }, nlohmann::json("tk") }) {
        SCOPED_TRACE(data.dump());
        env.server().route("user/register", FakeReply::json(reply(200, data, "注册成功")));
        ASSERT_TRUE(ui.tap(*registration->nextBtn));
        EXPECT_EQ(toast(), "登录失败，请稍后再试");
        EXPECT_FALSE(JOVLoginInfoTools::getUserLoginInfo().isPresent());
        // Longer than the delay before closing, so this also shows that no closing was started.
        // The next round taps the same button again, which must still work.
        ui.advance(1.5);
        EXPECT_EQ(stack->topViewController(), registration.get());
        EXPECT_EQ(registration->accountTF->text(), "newplayer1");
    }
}

// The second tap must not reach the server while the first is being handled. The stored login
// shows that the one request sent was also completed.
TEST_F(RegisterTest, ADoubleTapSendsOneRegistration)
{
    auto registration = pushRegister();
    showValidAccountForm(*registration);
    EXPECT_EQ(requestsOfADoubleTap(env, "user/register", [&] { ASSERT_TRUE(ui.tap(*registration->nextBtn)); }), 1u);
    EXPECT_TRUE(JOVLoginInfoTools::isLoggedIn());
}
