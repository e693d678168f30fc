/*
 * Drives the phone and e-mail binding screens through a fake server and a simulated clock, from
 * the row of code boxes up to whole bind and unbind flows. The fixtures build on one another: the
 * base holds the login, the stack and the toast reader, one child puts the boxes alone on a
 * window, the other routes the endpoints and opens code screens above the account settings. Most
 * flows open a screen, type the picture code, ask for a code, type six digits and confirm, then
 * look at the request sent, the toast and the top of the stack. Time moves by ui.advance, and
 * replies can be held back so that a tap or a log-out falls between a request and its answer.
 */
#include "account/JOVBindPhoneOrEmailVC.h"
#include "account/JOVBindSucVC.h"
#include "account/JOVSendCodeVC.h"
#include "account/NNTextField.h"
#include "account/VerifyCodeView.h"
#include "foundation/ui/JOVToolClass.h"
#include "mine/JOVAccountSettingVC.h"
#include "platform/core/FileIO.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/AppTest.h"
#include "tests/support/DoubleTap.h"
#include "tests/support/LostAnswers.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace platform::ui;
using platform::testing::FakeReply;

namespace {

// Opaque unless told otherwise; the disabled confirm button is compared with an alpha of 0.46.
Color bindingHex(const char* text, double alpha = 1)
{
    return JOVToolClass::getColorWithHexString(text, alpha);
}

// The envelope the screens expect: 200 is a success, and the tests use 0 for a refusal, whose msg
// then shows as the toast. The data is an empty object, so a user record answered this way names
// no phone and no e-mail.
nlohmann::json answer(int code, const char* msg = "成功")
{
    return { { "code", code }, { "msg", msg }, { "data", nlohmann::json::object() } };
}

// A stored login, a navigation stack and the toast on screen.
class BindingScreenTest : public AppTest {
protected:
    // Writes the login straight into the store, with no request to the server. The log-out test
    // calls it again in each round, since its round before removed the login.
    void logIn()
    {
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-1" }, { "user_id", "10001" }, { "account", "wanjia2024" } });
        ui.pump();
    }

    // The newest toast's text, or "" when none shows.
    std::string toast()
    {
        const auto shown = ui.findAll<JOVBaseTipsView>();
        return shown.empty() ? std::string() : shown.back()->label().text();
    }

    template<typename Screen>
    Screen* top()
    {
        // Null when there is no stack and also when the top screen is of another class, so callers
        // assert on it before they use it. The pointer owns nothing; it is good while something
        // else holds the screen.
        return dynamic_cast<Screen*>(stack ? stack->topViewController() : nullptr);
    }

    // Stays null in the tests of the boxes alone, which boot a bare controller; BindingCodeTest
    // fills it.
    std::shared_ptr<NavigationController> stack;
    platform::testing::UiDriver ui { env };
};

std::string bindingCaptchaPicture()
{
    // Read from the source tree, so the working directory does not matter. A file that cannot be
    // read gives empty bytes here, not a failed test.
    return platform::core::FileIO::read(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server/fixtures/images/captcha/2468.png").value_or("");
}

// Six boxes on a window, as the code screen places them.
class CodeBoxesTest : public BindingScreenTest {
protected:
    CodeBoxesTest()
    {
        auto screen = std::make_shared<ViewController>();
        ui.boot(screen);
        // Six boxes are asked for with a distance of 5, which the view does not follow: the first
        // test expects its own fixed gap.
        boxes = View::make<VerifyCodeView>(Rect { 26, 100, 323, 38 }, 6, 5);
        boxes->setCodeBlock([this](const std::string& code) { reported.push_back(code); });
        screen->view()->addSubview(boxes);
        ui.pump();
    }

    // One entry for each box from left to right, with "" for an empty one, so the expected lists
    // name all six places.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes->labelArr())
            texts.push_back(box->text());
        return texts;
    }

    TextField& field() { return *boxes->codeTextField(); }

    std::shared_ptr<VerifyCodeView> boxes;
    // Holds the whole code as it stood at each report, not the single character typed. Tests clear
    // it just before the step they look at.
    std::vector<std::string> reported;
};

} // namespace

TEST_F(CodeBoxesTest, ATapOnTheRowRaisesTheNumberPadOverAFieldThatShowsNothing)
{
    ASSERT_EQ(boxes->labelArr().size(), 6u);
    EXPECT_EQ(field().keyboardType(), KeyboardType::numberPad);
    EXPECT_FALSE(field().autocapitalizes());
    // Text and caret are fully transparent because the labels show the characters; otherwise the
    // field would draw them a second time over the row.
    EXPECT_EQ(field().textColor().alpha, 0);
    EXPECT_EQ(field().tintColor().alpha, 0);
    EXPECT_FALSE(field().canPerformEditAction());
    // The gap is fixed whatever distance was given.
    EXPECT_NEAR(boxes->labelArr()[1]->frame().x() - boxes->labelArr()[0]->frame().maxX(), JOVToolClass::weightWithPX(36), 1e-9);
    // Six boxes and five gaps end exactly at the row's width of 323. The tolerance only takes up
    // rounding.
    EXPECT_NEAR(boxes->labelArr()[5]->frame().maxX(), 323, 1e-9);

    EXPECT_FALSE(field().isFirstResponder());
    // A tap on one box and a tap on the row itself must both reach the one hidden field, whichever
    // view is hit.
    ASSERT_TRUE(ui.tap(*boxes->labelArr()[3]));
    EXPECT_TRUE(field().isFirstResponder());
    ASSERT_TRUE(ui.tap(*boxes));
    EXPECT_TRUE(field().isFirstResponder());
}

TEST_F(CodeBoxesTest, TypingFillsTheBoxesFromTheLeftAndDeletingEmptiesThemFromTheRight)
{
    // Seven keys for six boxes. They arrive one at a time, which is why the reports grow from "1"
    // to "123456".
    ASSERT_TRUE(ui.type(field(), "1234567"));
    EXPECT_EQ(field().text(), "123456");
    EXPECT_THAT(shown(), ::testing::ElementsAre("1", "2", "3", "4", "5", "6"));
    // The seventh digit was refused without a report.
    EXPECT_THAT(reported, ::testing::ElementsAre("1", "12", "123", "1234", "12345", "123456"));

    // Forgets the six reports of the typing, so that the deletion is seen to make exactly one.
    reported.clear();
    field().deleteBackward();
    EXPECT_THAT(shown(), ::testing::ElementsAre("1", "2", "3", "4", "5", ""));
    EXPECT_THAT(reported, ::testing::ElementsAre("12345"));

    ASSERT_TRUE(ui.clear(field()));
    // Deleting the last character left must still report, with "". Without that report a listener
    // would go on holding "7".
    ASSERT_TRUE(ui.type(field(), "7"));
    reported.clear();
    field().deleteBackward();
    EXPECT_THAT(shown(), ::testing::Each(""));
    EXPECT_THAT(reported, ::testing::ElementsAre(""));
}

TEST_F(CodeBoxesTest, ALineFeedClosesTheKeyboardAndSeveralCharactersAtOnceAreCutToTheBoxes)
{
    ASSERT_TRUE(ui.type(field(), "12"));
    reported.clear();
    // The line feed works as the return key: it gives up the focus but never enters the text, so
    // the code stays "12" and nothing is reported.
    field().insertText("\n");
    EXPECT_FALSE(field().isFirstResponder());
    EXPECT_EQ(field().text(), "12");
    EXPECT_TRUE(reported.empty());

    // A suggestion of eight digits at once fills the four boxes left, in order.
    field().insertText("34567890");
    // With "12" in place there is room for four: "3456" goes in and "7890" is dropped. Unlike
    // typing, the whole insertion makes a single report.
    EXPECT_EQ(field().text(), "123456");
    EXPECT_THAT(shown(), ::testing::ElementsAre("1", "2", "3", "4", "5", "6"));
    EXPECT_THAT(reported, ::testing::ElementsAre("123456"));

    // A character is never split: an emoji takes one box whole.
    ASSERT_TRUE(ui.clear(field()));
    // Three characters but six bytes in UTF-8 (1 + 4 + 1). A count by bytes would use up all six
    // boxes and break the emoji apart.
    field().insertText("9😀8");
    EXPECT_THAT(shown(), ::testing::ElementsAre("9", "😀", "8", "", "", ""));
}

namespace {

// Every endpoint of the flow answers with success from the start, so a test routes again only the
// one whose answer it is about.
class BindingCodeTest : public BindingScreenTest {
protected:
    BindingCodeTest()
    {
        // The routes have to stand before a code screen opens, because opening it already asks for
        // a picture.
        env.server().route("user/imageVerify", FakeReply::bytes(bindingCaptchaPicture(), "image/png"));
        for (const char* path : { "user/send_sms", "user/send_email", "user/phone", "user/email" })
            env.server().route(path, FakeReply::json(answer(200)));
        env.server().route("user/userinfo", FakeReply::json(answer(200)));
        logIn();
        settings = std::make_shared<JOVAccountSettingVC>();
        // The settings screen is the root, so it is what popToRootViewController returns to and
        // what tests compare the top with after a screen has closed itself.
        stack = std::make_shared<NavigationController>(settings);
        ui.boot(stack);
    }

    // Opens a code screen as its opener would. The fields are set before the push, since the
    // screen checks the number and asks for its picture on opening. dataDic goes out with the
    // request for a code, and proof goes out as verify_code with the confirmation. The caller's
    // pointer keeps the screen readable after it has left the stack, which also happens at once
    // when the number fails its check.
    std::shared_ptr<JOVSendCodeVC> open(bool isPhone, bool isBinded, const std::string& number, RequestParameters dataDic = {},
        const std::string& proof = "")
    {
        auto screen = std::make_shared<JOVSendCodeVC>();
        screen->isPhone = isPhone;
        screen->isBinded = isBinded;
        screen->numberStr = number;
        screen->dataDic = std::move(dataDic);
        screen->verifyPhoneStr = proof;
        stack->pushViewController(screen, false);
        ui.pump();
        return screen;
    }

    // A picture code typed and a code asked for and sent.
    void sendCode(JOVSendCodeVC& screen)
    {
        // A failed ASSERT in a helper ends only the helper, not the test that called it; the test
        // then runs on and fails at its own checks as well.
        ASSERT_TRUE(ui.type(*screen.imgCodeTF, "2468"));
        ASSERT_TRUE(ui.tap(*screen.codeBtn));
    }

    // Types into the hidden field behind the boxes and adds to what is there: "12345" followed by
    // "6" makes a full code.
    void typeCode(JOVSendCodeVC& screen, const std::string& code)
    {
        ASSERT_TRUE(ui.type(*screen.codeView->codeTextField(), code));
    }

    std::shared_ptr<JOVAccountSettingVC> settings;
};

} // namespace

// A phone keeps its first three and last four digits, so 13600136000 shows as 136****6000. An
// address keeps the first and last character before the @ and its whole domain. The stars are four
// whatever was hidden: abc becomes a****c and wanjia2024 becomes w****4.
TEST_F(BindingCodeTest, TitlesAndTheMaskedTargetByTheNumberConcerned)
{
    const struct {
        bool isPhone;
        bool isBinded;
        const char* number;
        const char* title;
        const char* target;
    } cases[] = {
        { true, false, "13600136000", "验证手机", "验证码发送至：136****6000" },
        { true, true, "13800138000", "验证原手机", "验证码发送至：138****8000" },
        { false, false, "abc@example.com", "验证邮箱", "验证码发送至：a****c@example.com" },
        { false, true, "wanjia2024@example.com", "验证原邮箱", "验证码发送至：w****4@example.com" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.title);
        auto screen = open(each.isPhone, each.isBinded, each.number);
        EXPECT_EQ(screen->bTitleLab->text(), each.title);
        EXPECT_EQ(screen->targetLab->text(), each.target);
        EXPECT_EQ(env.server().requestsTo("user/imageVerify").size(), 1u) << "a picture on opening";
        // Each case must count its own picture request, so the ones before it are forgotten.
        env.server().clearRequests();
        stack->popToRootViewController(false);
        ui.pump();
    }
}

TEST_F(BindingCodeTest, ANumberThatFailsItsCheckClosesTheScreenWithItsToast)
{
    // Ten digits, eleven characters with a letter among them, nothing at all, and text that is no
    // address: length alone is not enough to pass.
    const struct {
        bool isPhone;
        const char* number;
        const char* message;
    } cases[] = {
        { true, "1380013800", "手机号丢失，请稍后再试~" },
        { true, "1380013800a", "手机号丢失，请稍后再试~" },
        { true, "", "手机号丢失，请稍后再试~" },
        { false, "not-an-address", "邮箱地址丢失，请稍后再试~" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.number);
        // The returned screen is not kept, because it has already closed itself by the time open()
        // comes back.
        open(each.isPhone, true, each.number);
        EXPECT_EQ(toast(), each.message);
        EXPECT_EQ(stack->topViewController(), settings.get());
        // The number is checked before the picture is fetched, so a bad one costs no request.
        // Nothing is cleared between the cases, so this holds for all the cases run so far.
        EXPECT_TRUE(env.server().requestsTo("user/imageVerify").empty());
        // Lets the toast go, so that the next case reads its own and not this one.
        ui.advance(1.5);
    }
}

TEST_F(BindingCodeTest, TheCodeRequestCarriesTheOpenersFieldsAndThePictureCode)
{
    // The openers pass reg "3" when the number is already bound and "4" when it is new. The screen
    // must send these fields on as given and add only the picture code.
    const struct {
        bool isPhone;
        bool isBinded;
        const char* number;
        RequestParameters dataDic;
        const char* path;
    } cases[] = {
        { true, false, "13600136000", { { "reg", "4" }, { "phone", "13600136000" }, { "account", "13600136000" } }, "user/send_sms" },
        { true, true, "13800138000", { { "reg", "3" }, { "phone", "13800138000" }, { "account", "13800138000" } }, "user/send_sms" },
        { false, false, "new@example.com", { { "reg", "4" }, { "email", "new@example.com" } }, "user/send_email" },
        { false, true, "wanjia2024@example.com", { { "reg", "3" }, { "email", "wanjia2024@example.com" } }, "user/send_email" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.number);
        auto screen = open(each.isPhone, each.isBinded, each.number, each.dataDic);
        // With no picture code typed the button answers with a toast and sends nothing, so the
        // request found further down comes from the second tap.
        ASSERT_TRUE(ui.tap(*screen->codeBtn));
        EXPECT_EQ(toast(), "图片验证码不能为空");
        EXPECT_TRUE(env.server().requestsTo(each.path).empty());
        ui.advance(1.5);

        sendCode(*screen);
        const auto* sent = env.server().lastRequestTo(each.path);
        ASSERT_NE(sent, nullptr);
        for (const auto& [name, value] : each.dataDic)
            EXPECT_EQ(sent->field(name), value) << name;
        EXPECT_EQ(sent->field("img_verify_code"), "2468");
        // The countdown starts once the send has succeeded, at a full 60.
        EXPECT_EQ(screen->codeBtn->title(ControlState::normal).value_or(""), "60s");
        env.server().clearRequests();
        stack->popToRootViewController(false);
        ui.pump();
    }
}

TEST_F(BindingCodeTest, TheCountdownRunsToAResendWithTheSamePictureCodeAndARefusalBringsANewPicture)
{
    auto screen = open(true, true, "13800138000", { { "reg", "3" }, { "phone", "13800138000" }, { "account", "13800138000" } });
    sendCode(*screen);
    typeCode(*screen, "1234");
    ASSERT_TRUE(ui.screenshotNamed("binding-code"));
    EXPECT_FALSE(screen->codeBtn->isEnabled());
    EXPECT_EQ(screen->codeBtn->title(ControlState::normal).value_or(""), "60s");
    EXPECT_EQ(screen->codeBtn->titleColor(ControlState::normal), bindingHex("#666666"));
    // The steps add up to the whole minute: 1 second leaves 59, another 58 leave 1, and the last
    // one brings the resend title.
    ui.advance(1);
    EXPECT_EQ(screen->codeBtn->title(ControlState::normal).value_or(""), "59s");
    ui.advance(58);
    EXPECT_EQ(screen->codeBtn->title(ControlState::normal).value_or(""), "1s");
    ui.advance(1);
    EXPECT_EQ(screen->codeBtn->title(ControlState::normal).value_or(""), "重发验证码");
    EXPECT_EQ(screen->codeBtn->titleColor(ControlState::normal), bindingHex("#2089FE"));
    EXPECT_TRUE(screen->codeBtn->isEnabled());

    // Routed again only now, so the first send succeeded and the resend is the one refused.
    env.server().route("user/send_sms", FakeReply::json(answer(0, "图片验证码错误")));
    const auto picturesBefore = env.server().requestsTo("user/imageVerify").size();
    ASSERT_TRUE(ui.tap(*screen->codeBtn));
    // The picture code was typed once; the field kept it through the countdown, and the resend
    // carries it again.
    EXPECT_EQ(env.server().lastRequestTo("user/send_sms")->field("img_verify_code"), "2468");
    EXPECT_EQ(toast(), "图片验证码错误");
    EXPECT_EQ(env.server().requestsTo("user/imageVerify").size(), picturesBefore + 1);
    // A refused send starts no countdown: the button stays enabled under its resend title, so the
    // user can try with the new picture.
    EXPECT_TRUE(screen->codeBtn->isEnabled());
    EXPECT_EQ(screen->codeBtn->title(ControlState::normal).value_or(""), "重发验证码");
}

// The test's own pointer keeps the screen alive after the pop, so the countdown has to stop
// because the screen left, not because it was destroyed. Three seconds later the title still reads
// 60s; a running timer would have made it 57s.
TEST_F(BindingCodeTest, TheCountdownEndsWithItsScreen)
{
    auto screen = open(true, true, "13800138000", { { "reg", "3" } });
    sendCode(*screen);
    stack->popViewController(false);
    ui.pump();
    ui.advance(3);
    EXPECT_EQ(screen->codeBtn->title(ControlState::normal).value_or(""), "60s");
}

TEST_F(BindingCodeTest, ConfirmingNeedsSixCharactersAndAPictureCode)
{
    auto screen = open(true, true, "13800138000", { { "reg", "3" } });
    ASSERT_TRUE(ui.type(*screen->imgCodeTF, "2468"));
    // The picture code is already in, so the number of digits alone decides here: five keep the
    // button off, the sixth turns it on, and deleting one turns it off again.
    typeCode(*screen, "12345");
    EXPECT_FALSE(screen->nextBtn->isEnabled());
    EXPECT_EQ(screen->nextBtn->backgroundColor(), bindingHex("#3C93FF", 0.46));
    typeCode(*screen, "6");
    EXPECT_TRUE(screen->nextBtn->isEnabled());
    EXPECT_EQ(screen->nextBtn->backgroundColor(), bindingHex("#2089FE"));
    screen->codeView->codeTextField()->deleteBackward();
    EXPECT_FALSE(screen->nextBtn->isEnabled());

    // Without a picture code six digits are not enough.
    auto second = open(true, true, "13800138000", { { "reg", "3" } });
    typeCode(*second, "123456");
    EXPECT_FALSE(second->nextBtn->isEnabled());
}

TEST_F(BindingCodeTest, UnbindingOpensTheFormForANewNumberAndBindingTheSuccessPage)
{
    // From the form of the bound phone, which gives the code screen the form that comes next.
    auto form = std::make_shared<JOVBindPhoneOrEmailVC>();
    form->setIsPhone(true);
    form->setNumberStr("13800138000");
    stack->pushViewController(form, false);
    ui.pump();
    ASSERT_TRUE(ui.tapText("解绑手机号"));
    auto* unbind = top<JOVSendCodeVC>();
    ASSERT_NE(unbind, nullptr);
    ASSERT_TRUE(unbind->isBinded);
    sendCode(*unbind);
    typeCode(*unbind, "123456");
    ASSERT_TRUE(ui.tap(*unbind->nextBtn));
    const auto* sent = env.server().lastRequestTo("user/phone");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("code"), "123456");
    // is_bind is "0" to unbind and "1" to bind; both go to the same path for the kind of number.
    EXPECT_EQ(sent->field("is_bind"), "0");
    EXPECT_EQ(sent->field("phone"), "13800138000");
    // The picture code typed before belongs to the request for the code; the confirmation does not
    // carry it.
    EXPECT_EQ(sent->field("img_verify_code"), "");
    // A success makes the app fetch the user record once, which is how the stored login learns of
    // the change.
    EXPECT_EQ(env.server().requestsTo("user/userinfo").size(), 1u);
    auto* next = top<JOVBindPhoneOrEmailVC>();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isPhone());
    // The next form has no number, and that is what makes it the form for entering one and not the
    // form of a bound number.
    EXPECT_EQ(next->numberStr(), "");
    EXPECT_EQ(next->bTitleLab->text(), "输入手机");
    // Settings, the bound phone's form, the code screen and the new form.
    EXPECT_EQ(stack->viewControllers().size(), 4u) << "the form and the code screen stay beneath";

    // The last argument stands for the proof from an earlier step. It must arrive as verify_code,
    // apart from the code typed on this screen, which goes as code.
    auto bind = open(false, false, "new@example.com", { { "reg", "4" } }, "654321");
    sendCode(*bind);
    typeCode(*bind, "222333");
    ASSERT_TRUE(ui.tap(*bind->nextBtn));
    sent = env.server().lastRequestTo("user/email");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("is_bind"), "1");
    EXPECT_EQ(sent->field("email"), "new@example.com");
    EXPECT_EQ(sent->field("code"), "222333");
    EXPECT_EQ(sent->field("verify_code"), "654321");
    auto* success = top<JOVBindSucVC>();
    ASSERT_NE(success, nullptr);
    EXPECT_FALSE(success->isPhone());
    EXPECT_NE(ui.findText("该邮箱可用于找回密码"), nullptr);
    ASSERT_TRUE(ui.tapText("返回"));
    // Going back from the success page skips the forms and code screens beneath it and lands on
    // the root.
    EXPECT_EQ(stack->topViewController(), settings.get());
}

// A refusal is a definite answer, so the user record is not asked. Both codes stay typed and the
// button stays on, so the user can confirm again without starting over.
TEST_F(BindingCodeTest, ARefusedConfirmationChangesNothing)
{
    env.server().route("user/phone", FakeReply::json(answer(0, "验证码错误")));
    auto screen = open(true, true, "13800138000", { { "reg", "3" } });
    sendCode(*screen);
    typeCode(*screen, "123456");
    ASSERT_TRUE(ui.tap(*screen->nextBtn));
    EXPECT_EQ(toast(), "验证码错误");
    EXPECT_EQ(stack->topViewController(), screen.get());
    EXPECT_EQ(screen->codeStr, "123456");
    EXPECT_EQ(screen->imgCodeTF->text(), "2468");
    EXPECT_TRUE(screen->nextBtn->isEnabled());
    EXPECT_TRUE(env.server().requestsTo("user/userinfo").empty());
}

// One class serves both purposes, and the number decides which: with one it shows the masked
// number and offers to unbind, without one it asks for a new number.
TEST_F(BindingCodeTest, TheBindingScreenHandsItsNumberOnWithThePurpose)
{
    auto bound = std::make_shared<JOVBindPhoneOrEmailVC>();
    bound->setIsPhone(true);
    bound->setNumberStr("13800138000");
    stack->pushViewController(bound, false);
    ui.pump();
    EXPECT_EQ(bound->bTitleLab->text(), "绑定手机号");
    EXPECT_NE(ui.findText("您绑定的手机号：138****8000"), nullptr);
    ASSERT_TRUE(ui.screenshotNamed("binding-bound-phone"));
    ASSERT_TRUE(ui.tapText("解绑手机号"));
    auto* code = top<JOVSendCodeVC>();
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->isBinded);
    EXPECT_EQ(code->numberStr, "13800138000");
    EXPECT_EQ(code->dataDic, (RequestParameters { { "reg", "3" }, { "phone", "13800138000" }, { "account", "13800138000" } }));

    auto fresh = std::make_shared<JOVBindPhoneOrEmailVC>();
    fresh->setIsPhone(true);
    stack->pushViewController(fresh, false);
    ui.pump();
    EXPECT_FALSE(fresh->nextBtn->isEnabled());
    // Ten digits are enough to enable the button; the length is checked on the tap, which answers
    // with a toast and opens nothing.
    ASSERT_TRUE(ui.type(*fresh->textField, "1360013600"));
    ASSERT_TRUE(ui.screenshotNamed("binding-new-phone"));
    ASSERT_TRUE(ui.tap(*fresh->nextBtn));
    EXPECT_EQ(toast(), "请输入11位手机号码");
    ui.advance(1.5);
    // Added to the ten digits already there, this completes 13600136000.
    ASSERT_TRUE(ui.type(*fresh->textField, "0"));
    ASSERT_TRUE(ui.tap(*fresh->nextBtn));
    code = top<JOVSendCodeVC>();
    ASSERT_NE(code, nullptr);
    EXPECT_FALSE(code->isBinded);
    EXPECT_EQ(code->dataDic, (RequestParameters { { "reg", "4" }, { "phone", "13600136000" }, { "account", "13600136000" } }));
}

TEST_F(BindingCodeTest, ADoubleTapOnTheConfirmationSendsItOnce)
{
    // A refusal keeps the screen in place. After a success the next form would cover the button,
    // and the second tap would prove nothing.
    env.server().route("user/phone", FakeReply::json(answer(0, "验证码错误")));
    auto screen = open(true, true, "13800138000", { { "reg", "3" } });
    sendCode(*screen);
    typeCode(*screen, "123456");
    EXPECT_EQ(requestsOfADoubleTap(env, "user/phone", [&] { ASSERT_TRUE(ui.tap(*screen->nextBtn)); }), 1u);
    EXPECT_EQ(toast(), "验证码错误");
    ui.advance(1.5);
    // The block on a second request must end with the answer. One request from the double tap and
    // one from this tap make the two counted below.
    ASSERT_TRUE(ui.tap(*screen->nextBtn));
    EXPECT_EQ(env.server().requestsTo("user/phone").size(), 2u) << "answered, the user may try again";
}

// The server binds or unbinds the number and its answer goes missing: the user record it sends says
// so, and the screen goes on as after a success, with no word of the lost answer. Until the record is
// in, the confirmation sends nothing more.
TEST_F(BindingCodeTest, AConfirmationWhoseAnswerWasLostGoesOnWhenTheUserRecordShowsTheChange)
{
    // boundBefore is what the record holds before the confirmation: empty when binding, the number
    // itself when unbinding. next is the class that must be on top at the end.
    const struct {
        bool isPhone;
        bool isBinded;
        const char* number;
        const char* path;
        const char* boundBefore;
        const char* next;
    } cases[] = {
        { true, false, "13600136000", "user/phone", "", "JOVBindSucVC" },
        { true, true, "13800138000", "user/phone", "13800138000", "JOVBindPhoneOrEmailVC" },
        { false, false, "new@example.com", "user/email", "", "JOVBindSucVC" },
        { false, true, "wanjia2024@example.com", "user/email", "wanjia2024@example.com", "JOVBindPhoneOrEmailVC" },
    };
    for (const auto& lost : lostAnswers()) {
        for (const auto& each : cases) {
            SCOPED_TRACE(lost.what + ", " + each.number);
            const char* key = each.isPhone ? "phone" : "email";
            // An e-mail address is bound beside a bound phone.
            nlohmann::json record = { { "phone", "13800138000" }, { "email", "" } };
            // For the phone cases this replaces the bound phone set above; for the e-mail cases
            // the phone stays bound, so the screen has to look at the right field.
            record[key] = each.boundBefore;
            // Captured by reference, so the reply is made from the record as it stands when it is
            // asked for, after the confirmation has changed it. The routes lean on locals of this
            // round and may be called only within it.
            env.server().route("user/userinfo", [&](const platform::testing::FakeRequest&) {
                return FakeReply::json({ { "code", 200 }, { "msg", "成功" }, { "data", record } });
            });
            // The change is made before the lost reply is given back: the server has done its part
            // and only the answer fails.
            env.server().route(each.path, [&](const platform::testing::FakeRequest&) {
                record[key] = each.isBinded ? "" : each.number;
                return lost.reply;
            });
            auto screen = open(each.isPhone, each.isBinded, each.number, { { "reg", each.isBinded ? "3" : "4" } });
            // A screen opened directly has no form behind it to supply the next one, and the
            // unbinding cases need it. The flag is copied into the lambda, which therefore does
            // not depend on the loop's variables.
            screen->makeNextForm = [isPhone = each.isPhone] {
                auto form = std::make_shared<JOVBindPhoneOrEmailVC>();
                form->setIsPhone(isPhone);
                return form;
            };
            sendCode(*screen);
            typeCode(*screen, "123456");
            // Held from here on, so both the confirmation's answer and the record asked after it
            // wait until the test delivers them, one by one.
            env.server().setHoldsReplies(true);
            ASSERT_TRUE(ui.tap(*screen->nextBtn));
            env.server().deliverHeldReply(each.path, 0);
            ui.pump();
            EXPECT_EQ(toast(), "") << "nothing is told before the record";
            ASSERT_EQ(env.server().heldReplyCount("user/userinfo"), 1u) << "the record is asked once";
            // The confirmation has had its answer by now, so it is the pending record that must
            // keep this tap from sending another.
            ASSERT_TRUE(ui.tap(*screen->nextBtn));
            EXPECT_EQ(env.server().requestsTo(each.path).size(), 1u) << "nothing more goes before the record";

            // Holding ends before the record is delivered: a second request for it would be
            // answered at once and would show in the count below.
            env.server().setHoldsReplies(false);
            env.server().deliverHeldReply("user/userinfo", 0);
            ui.pump();
            ASSERT_NE(stack->topViewController(), nullptr);
            EXPECT_EQ(stack->topViewController()->className(), each.next);
            EXPECT_EQ(toast(), "");
            const auto stored = JOVLoginInfoTools::getUserInformation();
            // The stored login has to follow the record: "" after unbinding, the new number after
            // binding.
            EXPECT_EQ((each.isPhone ? stored->phone : stored->email).str(), each.isBinded ? "" : each.number);
            EXPECT_EQ(env.server().requestsTo("user/userinfo").size(), 1u) << "the record in hand needs no second asking";
            env.server().clearRequests();
            stack->popToRootViewController(false);
            ui.advance(1.5);
        }
    }
}

// A change the server did not make leaves the screen as a refusal does, ready for another try: the lost
// answer is told once the record has said so, or could not be had.
TEST_F(BindingCodeTest, AConfirmationWhoseAnswerWasLostStaysWhenTheUserRecordShowsNoChange)
{
    // The record still names the phone that was to be unbound, so it speaks against the change.
    env.server().route("user/userinfo",
        FakeReply::json({ { "code", 200 }, { "msg", "成功" }, { "data", { { "phone", "13800138000" }, { "email", "" } } } }));
    for (const auto& lost : lostAnswers()) {
        SCOPED_TRACE(lost.what);
        env.server().route("user/phone", lost.reply);
        auto screen = open(true, true, "13800138000", { { "reg", "3" } });
        sendCode(*screen);
        typeCode(*screen, "123456");
        ASSERT_TRUE(ui.tap(*screen->nextBtn));
        // Replies are not held here, so the tap, the lost answer and the record have all gone
        // through by now and the toast can be read at once.
        EXPECT_EQ(toast(), lost.toast);
        EXPECT_EQ(env.server().requestsTo("user/userinfo").size(), 1u);
        EXPECT_EQ(stack->topViewController(), screen.get());
        EXPECT_EQ(screen->codeStr, "123456");

        // A record that could not be had leaves the screen as it is too.
        env.server().route("user/userinfo", lost.reply);
        // Clears away the first toast before the second try.
        ui.advance(1.5);
        ASSERT_TRUE(ui.tap(*screen->nextBtn));
        EXPECT_EQ(env.server().requestsTo("user/phone").size(), 2u) << "the user may try again";
        EXPECT_EQ(stack->topViewController(), screen.get());
        // The route was spoiled for the second try; the next round needs a record that can be read
        // again.
        env.server().route("user/userinfo",
            FakeReply::json({ { "code", 200 }, { "msg", "成功" }, { "data", { { "phone", "13800138000" }, { "email", "" } } } }));
        env.server().clearRequests();
        stack->popToRootViewController(false);
        ui.advance(1.5);
    }
}

// A confirmation answered after a log-out belongs to the account left: no next screen, no record asked,
// no word; the confirmation is free again.
TEST_F(BindingCodeTest, AConfirmationAnsweredAfterALogOutChangesNothing)
{
    // An ordinary success and one lost answer, since each would lead on differently: the one to
    // the success page, the other to asking for the record.
    const FakeReply answers[] = { FakeReply::json(answer(200, "绑定成功")), lostAnswers().front().reply };
    for (const auto& reply : answers) {
        logIn();
        env.server().route("user/phone", reply);
        auto screen = open(true, false, "13600136000", { { "reg", "4" } });
        sendCode(*screen);
        typeCode(*screen, "123456");
        // Gives any toast from the steps before time to go, so that the check for none below
        // speaks of the late answer alone.
        ui.advance(1.5);
        env.server().setHoldsReplies(true);
        ASSERT_TRUE(ui.tap(*screen->nextBtn));
        // The login goes while the confirmation is still on its way; holding the reply is what
        // makes this order certain.
        JOVLoginInfoTools::removeLoginInfo();
        env.server().setHoldsReplies(false);
        env.server().deliverHeldReply("user/phone", 0);
        ui.pump();
        EXPECT_EQ(stack->topViewController(), screen.get());
        EXPECT_TRUE(env.server().requestsTo("user/userinfo").empty());
        EXPECT_EQ(toast(), "");
        // The late answer must still free the button, although it changed nothing else. This
        // second confirmation is sent with no one logged in, and its answer must not lead to a
        // request for the record either.
        ASSERT_TRUE(ui.tap(*screen->nextBtn));
        EXPECT_EQ(env.server().requestsTo("user/phone").size(), 2u);
        EXPECT_TRUE(env.server().requestsTo("user/userinfo").empty()) << "no one's record is asked";
        env.server().clearRequests();
        stack->popToRootViewController(false);
        ui.advance(1.5);
    }
}
