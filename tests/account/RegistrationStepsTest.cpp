#include "account/JOVAuthenticationVC.h"
#include "account/JOVRegisterVC.h"
#include "account/JOVSetPWDVC.h"
#include "platform/ui/Button.h"
#include "tests/account/LoginScreenFixture.h"

using namespace login_test;
using namespace platform::ui;

namespace {

const nlohmann::json stepsRegisteredData { { "token", "tk-step" }, { "user_id", "10010" }, { "account", "13600136000" } };
const RequestParameters phoneFields { { "phone", "13600136000" }, { "code", "123456" }, { "type", "1" }, { "img_verify_code", "2468" } };

// The two steps that finish a registration, on a stack that went through the login and the
// registration screens.
class RegistrationStepsTest : public LoginScreenTest {
protected:
    RegistrationStepsTest()
    {
        env.server().route("user/register", FakeReply::json(reply(200, stepsRegisteredData, "注册成功")));
    }

    template<class Step>
    std::shared_ptr<Step> pushStep(const nlohmann::json& switches, RequestParameters fields)
    {
        startOver();
        JOVLoginInfoTools::savekGameGetModel(switches);
        pushLogin();
        stack->pushViewController(std::make_shared<JOVRegisterVC>(), false);
        auto step = std::make_shared<Step>();
        if constexpr (std::is_same_v<Step, JOVSetPWDVC>)
            step->setIsRegister(true);
        step->setDataDic(std::move(fields));
        stack->pushViewController(step, false);
        ui.pump();
        return step;
    }

    // "注册成功", the login stored, and a second later back at the opener.
    void expectRegisteredAndClosed(const ViewController& step)
    {
        EXPECT_EQ(toast(), "注册成功");
        EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-step"));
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
        ui.advance(1.5);
    }
    EXPECT_EQ(requestsTo("user/register"), 0u);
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
    EXPECT_FALSE(env.server().lastRequestTo("user/register")->hasField("real_name"));
    EXPECT_FALSE(env.server().lastRequestTo("user/register")->hasField("idcard"));
}
