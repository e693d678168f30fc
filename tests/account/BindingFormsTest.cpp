/*
 * Drives the phone and email binding screens against a fake server: the form itself, the success
 * page after a binding and the prompt that leads to one. The base fixture logs a user in, caches a
 * record with a phone and boots a navigation stack with the settings at its root; two fixtures
 * derived from it add helpers that put up the success page and the prompt. Cases open a screen,
 * type and tap through the UI driver, then read the top of the stack, the toast, the parameters
 * handed on and the recorded requests. Toasts and countdowns run on the driver's time, so the
 * cases advance it by hand.
 */
#include "account/JOVBindPhoneOrEmailVC.h"
#include "account/JOVBindSucVC.h"
#include "account/JOVSendCodeVC.h"
#include "account/JOVToBindPhoneTipsView.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVToolClass.h"
#include "mine/JOVAccountSettingVC.h"
#include "platform/core/Application.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"

#include <gmock/gmock.h>

#include <tuple>

using namespace platform::ui;
using platform::testing::FakeReply;

namespace {

// Gives the reply body that the routes share. In the cases below 200 is a success and 0 a refusal,
// and msg is the text the toast is expected to repeat when a code is sent or refused.
nlohmann::json bindFormAnswer(int code, const char* msg)
{
    return { { "code", code }, { "msg", msg }, { "data", nlohmann::json::object() } };
}

// A logged-in user whose cached record has the demo phone, on the account settings.
class BindFormTest : public AppTest {
protected:
    // The login, the cached record and the routes are in place before the settings screen is built
    // and booted, so what the screens read or request from then on is already there.
    BindFormTest()
    {
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-1" }, { "user_id", "10001" }, { "account", "wanjia2024" } });
        cacheUser("13800138000");
        for (const char* path : { "user/get_protocol", "user/userinfo", "user/imageVerify" })
            env.server().route(path, FakeReply::json(bindFormAnswer(200, "成功")));
        env.server().route("user/send_sms", FakeReply::json(bindFormAnswer(200, "发送成功")));
        env.server().route("user/checkphonecode", FakeReply::json(bindFormAnswer(200, "验证成功")));
        settings = std::make_shared<JOVAccountSettingVC>();
        stack = std::make_shared<NavigationController>(settings);
        ui.boot(stack);
    }

    // The email form takes the phone it has to prove from this record and not from setNumberStr.
    // Passing an empty phone therefore sets up a user who cannot pass the proof.
    void cacheUser(const std::string& phone)
    {
        JOVLoginInfoTools::saveUserInfo({ { "account", "wanjia2024" }, { "phone", phone }, { "email", "wanjia2024@example.com" } });
    }

    // Kind and number are set before the push, so the screen comes up with both. The returned
    // pointer keeps the screen alive after it is popped, which lets a case still read its buttons
    // then.
    std::shared_ptr<JOVBindPhoneOrEmailVC> open(bool isPhone, const std::string& number)
    {
        auto screen = std::make_shared<JOVBindPhoneOrEmailVC>();
        screen->setIsPhone(isPhone);
        screen->setNumberStr(number);
        stack->pushViewController(screen, false);
        ui.pump();
        return screen;
    }

    // Reads the last toast found, or an empty string when none is up. An older toast still showing
    // would go unnoticed here.
    std::string toast()
    {
        const auto shown = ui.findAll<JOVBaseTipsView>();
        return shown.empty() ? std::string() : shown.back()->label().text();
    }

    // Null when another kind of screen is on top, so callers assert the result before they read
    // through it.
    JOVSendCodeVC* codeScreen() { return dynamic_cast<JOVSendCodeVC*>(stack->topViewController()); }

    // The countdown is written to the title of the normal state, though the button is disabled
    // while it runs, so that is the state to read. A title that was never set reads as an empty
    // string.
    std::string codeTitle(const JOVBindPhoneOrEmailVC& screen)
    {
        return screen.verifyPhoneCodeBtn->title(ControlState::normal).value_or("");
    }

    // The phone proven with `code`, leading to the new-address form.
    void prove(JOVBindPhoneOrEmailVC& screen, const std::string& code)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's own
        // checks still run afterwards.
        ASSERT_TRUE(ui.type(*screen.verifyPhoneField, code));
        ASSERT_TRUE(ui.tap(*screen.verifyPhoneNextBtn));
    }

    std::shared_ptr<JOVAccountSettingVC> settings;
    std::shared_ptr<NavigationController> stack;
    platform::testing::UiDriver ui { env };
};

} // namespace

// The rows cross the kind with whether a value is bound. A bound value is shown masked with the
// offer to unbind, an unbound phone gives an entry field, and an unbound email first asks for
// proof of the phone. The last row passes an empty number, so its 138****8000 can only come from
// the cached record.
TEST_F(BindFormTest, TheTitleAndTheFormFollowTheKindAndTheBoundValue)
{
    const struct {
        bool isPhone;
        const char* number;
        const char* title;
        const char* shown;
    } cases[] = {
        { true, "13800138000", "绑定手机号", "您绑定的手机号：138****8000" },
        { true, "", "输入手机", "请输入您要绑定的密保手机" },
        { false, "abcdef@example.com", "绑定邮箱", "您绑定的邮箱：a****f@example.com" },
        { false, "", "验证手机", "138****8000" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.title);
        auto screen = open(each.isPhone, each.number);
        EXPECT_EQ(screen->bTitleLab->text(), each.title);
        EXPECT_NE(ui.findText(each.shown), nullptr);
        stack->popToRootViewController(false);
        ui.pump();
    }
    // The loop has popped its screens, so the email proof is opened once more for the screenshot.
    ASSERT_NE(open(false, "").get(), nullptr);
    ASSERT_TRUE(ui.screenshotNamed("binding-phone-proof"));
}

// The label's height is fixed at 100 design pixels, scaled for the screen, so the text has to fit
// the label and not the other way round. Two visible lines, no truncation and a text rectangle
// within the bounds together show that nothing is cut off.
TEST_F(BindFormTest, TheBoundFormsExplanationShowsEveryLineInItsHundredPixels)
{
    for (const auto& [isPhone, number, ending] : { std::tuple { true, "13800138000", "如需更换手机号请先解绑" },
             std::tuple { false, "abcdef@example.com", "如需更换邮箱请先解绑" } }) {
        SCOPED_TRACE(ending);
        open(isPhone, number);
        // The lookup goes by the closing words, which differ between the kinds. The cast gives
        // null both when nothing matches and when the match is no label, so one assertion covers
        // the two.
        auto* explanation = dynamic_cast<Label*>(ui.findTextContaining(ending));
        ASSERT_NE(explanation, nullptr);
        EXPECT_NEAR(explanation->frame().height(), JOVToolClass::heightWithPX(100), 0.01);
        EXPECT_EQ(explanation->visibleLineCount(), 2);
        EXPECT_FALSE(explanation->isTextTruncated());
        EXPECT_LE(explanation->textRect().height(), explanation->bounds().height());
        stack->popToRootViewController(false);
        ui.pump();
    }
}

// Masking must cope with values that are shorter than the mask or have no place to cut. Those rows
// expect the value unmasked, since cutting at fixed positions would read past the end.
TEST_F(BindFormTest, BoundValuesAreMaskedWithoutReadingPastThem)
{
    const struct {
        bool isPhone;
        const char* number;
        const char* shown;
    } cases[] = {
        { true, "13800138000", "您绑定的手机号：138****8000" },
        { true, "138001380001", "您绑定的手机号：138****80001" },
        { true, "1234567", "您绑定的手机号：123****" },
        { true, "123456", "您绑定的手机号：123456" },
        { true, "1", "您绑定的手机号：1" },
        { false, "abcdef@example.com", "您绑定的邮箱：a****f@example.com" },
        { false, "a@b.cn", "您绑定的邮箱：a****a@b.cn" },
        { false, "no-at-sign", "您绑定的邮箱：no-at-sign" },
        { false, "@example.com", "您绑定的邮箱：@example.com" },
        { false, "𠮷田@例子.中国", "您绑定的邮箱：𠮷****田@例子.中国" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.number);
        open(each.isPhone, each.number);
        EXPECT_NE(ui.findText(each.shown), nullptr);
        stack->popToRootViewController(false);
        ui.pump();
    }
}

// Unbinding needs no proof beforehand, so the code screen gets the bound value with isBinded set
// and an empty verifyPhoneStr. The parameters differ by kind: a phone is sent both as phone and as
// account, an email as email alone. The same dictionary must be found on the form and on the code
// screen.
TEST_F(BindFormTest, UnbindingHandsTheBoundValueOnWithTheEmptyProof)
{
    const struct {
        bool isPhone;
        const char* number;
        const char* button;
        RequestParameters dataDic;
    } cases[] = {
        { true, "13800138000", "解绑手机号", { { "reg", "3" }, { "phone", "13800138000" }, { "account", "13800138000" } } },
        { false, "wanjia2024@example.com", "解绑邮箱", { { "reg", "3" }, { "email", "wanjia2024@example.com" } } },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.button);
        auto screen = open(each.isPhone, each.number);
        ASSERT_TRUE(ui.tapText(each.button));
        EXPECT_EQ(screen->dataDic, each.dataDic);
        auto* code = codeScreen();
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->isPhone, each.isPhone);
        EXPECT_TRUE(code->isBinded);
        EXPECT_EQ(code->numberStr, each.number);
        EXPECT_EQ(code->dataDic, each.dataDic);
        EXPECT_EQ(code->verifyPhoneStr, "");
        stack->popToRootViewController(false);
        ui.pump();
        ui.advance(1.5);
    }
}

// Text in the field is enough to enable the button, and its content is judged on the tap. A phone
// is checked for its length alone, an email for its form.
TEST_F(BindFormTest, TheNewValueFormFollowsItsFieldAndChecksOnlyWhatItMust)
{
    auto screen = open(true, "");
    EXPECT_FALSE(screen->nextBtn->isEnabled());
    EXPECT_EQ(screen->textField->keyboardType(), KeyboardType::numberPad);
    // One digit enables the button although it is no valid phone; clearing the field must undo the
    // button, its colour and the icon together.
    ASSERT_TRUE(ui.type(*screen->textField, "1"));
    EXPECT_TRUE(screen->nextBtn->isEnabled());
    EXPECT_TRUE(screen->leftImgBtn->isSelected());
    EXPECT_EQ(screen->nextBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#2089FE", 1));
    ASSERT_TRUE(ui.clear(*screen->textField));
    EXPECT_FALSE(screen->nextBtn->isEnabled());
    EXPECT_FALSE(screen->leftImgBtn->isSelected());
    EXPECT_EQ(screen->nextBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#3C93FF", 0.46));

    // Ten characters are one short of the eleven wanted. The refused text stays in the field, so
    // typing one more character below completes it.
    ASSERT_TRUE(ui.type(*screen->textField, "1380013800"));
    ASSERT_TRUE(ui.tap(*screen->nextBtn));
    EXPECT_EQ(toast(), "请输入11位手机号码");
    EXPECT_EQ(stack->topViewController(), screen.get());
    ui.advance(1.5);
    // Eleven characters is all the form asks; the code screen and the server judge the rest.
    ASSERT_TRUE(ui.type(*screen->textField, "a"));
    ASSERT_TRUE(ui.tap(*screen->nextBtn));
    EXPECT_EQ(screen->dataDic, (RequestParameters { { "reg", "4" }, { "phone", "1380013800a" }, { "account", "1380013800a" } }));
    ui.advance(1.5);

    stack->popToRootViewController(false);
    ui.pump();
    // The email form begins with the proof of the cached phone, so the record must hold one, and
    // the proof must be passed before the address field can be used.
    cacheUser("13800138000");
    auto email = open(false, "");
    prove(*email, "123456");
    EXPECT_EQ(email->textField->keyboardType(), KeyboardType::emailAddress);
    ASSERT_TRUE(ui.type(*email->textField, "not-an-address"));
    ASSERT_TRUE(ui.tap(*email->nextBtn));
    EXPECT_EQ(toast(), "请输入正确的邮箱地址");
    EXPECT_EQ(stack->topViewController(), email.get());
}

// The code goes to the cached phone under reg 8, where the forms use 3 to unbind and 4 for a new
// value. No img_verify_code goes with it. A success starts a countdown of 60 seconds that blocks
// the button; a refusal starts none.
TEST_F(BindFormTest, TheProofSendsACodeWithoutAPictureAndCountsDownASecondAtATime)
{
    auto screen = open(false, "");
    EXPECT_EQ(codeTitle(*screen), "获取验证码");
    ASSERT_TRUE(ui.tap(*screen->verifyPhoneCodeBtn));
    const auto* sent = env.server().lastRequestTo("user/send_sms");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("phone"), "13800138000");
    EXPECT_EQ(sent->field("account"), "13800138000");
    EXPECT_EQ(sent->field("reg"), "8");
    EXPECT_FALSE(sent->hasField("img_verify_code"));
    EXPECT_EQ(toast(), "发送成功");
    EXPECT_EQ(codeTitle(*screen), "60s后重新获取");
    EXPECT_FALSE(screen->verifyPhoneCodeBtn->isEnabled());
    ui.advance(1);
    EXPECT_EQ(codeTitle(*screen), "59s后重新获取");
    // One second and these 58 make 59, which leaves 1 on the button. The next second brings back
    // the first title, with no 0s in between.
    ui.advance(58);
    EXPECT_EQ(codeTitle(*screen), "1s后重新获取");
    EXPECT_FALSE(screen->verifyPhoneCodeBtn->isEnabled());
    ui.advance(1);
    EXPECT_EQ(codeTitle(*screen), "获取验证码");
    EXPECT_TRUE(screen->verifyPhoneCodeBtn->isEnabled());

    // After a refusal the button must stay usable at once, or the user would wait out a countdown
    // for a code that was never sent.
    env.server().route("user/send_sms", FakeReply::json(bindFormAnswer(0, "发送太频繁")));
    ASSERT_TRUE(ui.tap(*screen->verifyPhoneCodeBtn));
    EXPECT_EQ(toast(), "发送太频繁");
    EXPECT_EQ(codeTitle(*screen), "获取验证码");
    EXPECT_TRUE(screen->verifyPhoneCodeBtn->isEnabled());
}

// A countdown that outlived its screen would have reached 57 after these three seconds. The title
// still reading 60 shows that it stopped with the pop.
TEST_F(BindFormTest, TheProofsCountdownStopsWithItsScreen)
{
    auto screen = open(false, "");
    ASSERT_TRUE(ui.tap(*screen->verifyPhoneCodeBtn));
    stack->popViewController(false);
    ui.pump();
    ui.advance(3);
    EXPECT_EQ(codeTitle(*screen), "60s后重新获取");
}

// Three tries on one screen: an empty code is refused on the spot, a wrong one by the server, and
// a right one turns the same screen into the address form. The code may come from elsewhere, so
// the check does not depend on a code having been requested here.
TEST_F(BindFormTest, TheProofWantsACodeChecksItEvenUnaskedAndHandsItOnToTheAddress)
{
    auto screen = open(false, "");
    ASSERT_TRUE(ui.tap(*screen->verifyPhoneNextBtn));
    EXPECT_EQ(toast(), "请输入验证码");
    EXPECT_TRUE(env.server().requestsTo("user/checkphonecode").empty());
    ui.advance(1.5);

    env.server().route("user/checkphonecode", FakeReply::json(bindFormAnswer(0, "验证码错误")));
    prove(*screen, "111111");
    EXPECT_EQ(toast(), "验证码错误");
    EXPECT_FALSE(screen->verifyPhoneView->isHidden());
    // The code is kept once the server has accepted it. A refused one must not be stored, because
    // the stored value is what goes on to the code screen.
    EXPECT_EQ(screen->verifyPhoneStr, "");
    ui.advance(1.5);

    env.server().route("user/checkphonecode", FakeReply::json(bindFormAnswer(200, "验证成功")));
    // Typing appends to the field, so without this the next check would send 111111654321.
    ASSERT_TRUE(ui.clear(*screen->verifyPhoneField));
    prove(*screen, "654321");
    const auto* sent = env.server().lastRequestTo("user/checkphonecode");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("phone"), "13800138000");
    EXPECT_EQ(sent->field("code"), "654321");
    EXPECT_TRUE(env.server().requestsTo("user/send_sms").empty()) << "no code was asked for";
    // The screen stays the same object; the proof view is hidden, the title changes and the
    // address field takes over. That the proof's button text can no longer be found confirms that
    // it is out of sight.
    EXPECT_TRUE(screen->verifyPhoneView->isHidden());
    EXPECT_EQ(screen->verifyPhoneStr, "654321");
    EXPECT_EQ(screen->bTitleLab->text(), "输入邮箱");
    EXPECT_NE(ui.findText("请输入您要绑定的邮箱地址"), nullptr);
    EXPECT_EQ(ui.findText("获取验证码"), nullptr);
    ASSERT_TRUE(ui.screenshotNamed("binding-new-email"));

    ASSERT_TRUE(ui.type(*screen->textField, "new@example.com"));
    ASSERT_TRUE(ui.tap(*screen->nextBtn));
    auto* code = codeScreen();
    ASSERT_NE(code, nullptr);
    EXPECT_FALSE(code->isPhone);
    EXPECT_FALSE(code->isBinded);
    EXPECT_EQ(code->numberStr, "new@example.com");
    EXPECT_EQ(code->dataDic, (RequestParameters { { "reg", "4" }, { "email", "new@example.com" } }));
    // The proven code travels with the new address, so the code screen holds the proof of the old
    // phone next to the value to bind.
    EXPECT_EQ(code->verifyPhoneStr, "654321");
}

// An unbound email cannot be proven without a phone, so the screen explains itself and leaves at
// once. The proof view is never built, and the search for bare stars guards against a mask drawn
// around an empty number.
TEST_F(BindFormTest, WithoutACachedPhoneTheProofIsRefusedAndTheScreenGoesBack)
{
    cacheUser("");
    auto screen = open(false, "");
    EXPECT_EQ(toast(), "绑定邮箱前需先绑定手机号");
    EXPECT_EQ(stack->topViewController(), settings.get());
    EXPECT_EQ(screen->verifyPhoneView, nullptr);
    EXPECT_EQ(ui.findText("****"), nullptr);
}

namespace {

// The success page at the end of a binding, over whatever opened it.
class BindSuccessTest : public BindFormTest {
protected:
    // Puts the binding form, the code screen and the success page on top of the current screen, in
    // the order a real binding leaves them but without its requests. Going back from the success
    // page has to pass over all three.
    std::shared_ptr<JOVBindSucVC> finish(bool isPhone)
    {
        auto binding = std::make_shared<JOVBindPhoneOrEmailVC>();
        binding->setIsPhone(isPhone);
        stack->pushViewController(binding, false);
        auto code = std::make_shared<JOVSendCodeVC>();
        code->isPhone = isPhone;
        code->numberStr = isPhone ? "13600136000" : "new@example.com";
        stack->pushViewController(code, false);
        auto success = std::make_shared<JOVBindSucVC>();
        success->setIsPhone(isPhone);
        stack->pushViewController(success, false);
        ui.pump();
        return success;
    }
};

} // namespace

// The page can be left by its own button or by the one in the title bar, and both must skip the
// form and the code screen. From four controllers the stack has to come down to one, which shows
// that the screens between were removed and not covered.
TEST_F(BindSuccessTest, TheHintByKindAndBothWaysBackToTheSettingsInOneStep)
{
    auto phone = finish(true);
    EXPECT_EQ(phone->bTitleLab->text(), "绑定成功");
    EXPECT_NE(ui.findText("绑定成功！"), nullptr);
    EXPECT_NE(ui.findText("该手机号可用于找回密码"), nullptr);
    ASSERT_TRUE(ui.screenshotNamed("binding-success"));
    ASSERT_TRUE(ui.tapText("返回"));
    EXPECT_EQ(stack->topViewController(), settings.get());
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    auto email = finish(false);
    EXPECT_NE(ui.findText("该邮箱可用于找回密码"), nullptr);
    ASSERT_TRUE(ui.tap(*email->bBackBtn));
    EXPECT_EQ(stack->topViewController(), settings.get());
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

// When the settings are not in the stack, the way back ends at the screen just below the binding
// form.
TEST_F(BindSuccessTest, WithoutTheSettingsBothWaysLeadToTheBindingsOpener)
{
    // A wallet or a web page: any screen that is not the settings.
    auto opener = std::make_shared<JOVBaseViewController>();
    // Replaces the root too, so the settings are gone from the stack and cannot be the target.
    stack->setViewControllers({ opener }, false);
    ui.pump();
    finish(true);
    ASSERT_TRUE(ui.tapText("返回"));
    EXPECT_EQ(stack->topViewController(), opener.get());
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    // The stack is now opener, deeper and the three binding screens. Ending at two controllers
    // with deeper on top tells a return to the opener of the binding from a plain return to the
    // root.
    auto deeper = std::make_shared<JOVBaseViewController>();
    stack->pushViewController(deeper, false);
    auto email = finish(false);
    ASSERT_TRUE(ui.tap(*email->bBackBtn));
    EXPECT_EQ(stack->topViewController(), deeper.get());
    EXPECT_EQ(stack->viewControllers().size(), 2u);
}

namespace {

// Shows the prompt over the settings, to check what each of its buttons does with the block and
// the view.
class BindPromptTest : public BindFormTest {
protected:
    // An empty function leaves the block unset, so a prompt without one can be tried as well. The
    // prompt goes straight onto the key window, and a null superview later means that it has been
    // removed.
    std::shared_ptr<JOVToBindPhoneTipsView> show(std::function<void()> block)
    {
        auto prompt = std::make_shared<JOVToBindPhoneTipsView>();
        if (block)
            prompt->setBlock(std::move(block));
        platform::core::Application::current().keyWindow()->addSubview(prompt);
        ui.pump();
        return prompt;
    }
};

} // namespace

// Cancel must remove the prompt without running the block. The other button runs the block while
// the prompt is still up and removes it afterwards.
TEST_F(BindPromptTest, CancelOnlyRemovesAndGoBindRunsTheBlockFirst)
{
    int runs = 0;
    auto prompt = show([&runs] { ++runs; });
    EXPECT_NE(ui.findText(JOVToBindPhoneTipsView::tipText), nullptr);
    ASSERT_TRUE(ui.screenshotNamed("binding-prompt"));
    ASSERT_TRUE(ui.tapText("取消"));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(prompt->superview(), nullptr);

    bool shownDuringBlock = false;
    // The block needs the prompt, which does not exist until show returns. The lambda captures
    // this variable by reference, so the assignment below reaches it before the tap runs the
    // block.
    std::weak_ptr<JOVToBindPhoneTipsView> weak;
    prompt = show([&] { shownDuringBlock = weak.lock() && weak.lock()->superview() != nullptr; });
    weak = prompt;
    ASSERT_TRUE(ui.tapText("去绑定"));
    EXPECT_TRUE(shownDuringBlock);
    EXPECT_EQ(prompt->superview(), nullptr);

    // Without a block the button still removes the prompt, and nothing is pushed.
    prompt = show({});
    ASSERT_TRUE(ui.tapText("去绑定"));
    EXPECT_EQ(prompt->superview(), nullptr);
    EXPECT_EQ(stack->topViewController(), settings.get());
}
