/*
 * Binds and unbinds a user's phone and e-mail over HTTP and reads the user record back to see what
 * changed. A change takes two requests: one sends a code for the purpose given in reg, the next
 * hands it back with is_bind 1 to bind or 0 to unbind. The image code is 2468 and the sent codes
 * are 123456 throughout, so equal digits prove nothing; what counts is whether the server still
 * accepts them. In the last two tests each request builds on the state the earlier ones left, so
 * their order matters.
 */
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

using namespace demo_test;

namespace {

class BindingServer : public FixedCodesSession {
protected:
    // Asks the server anew on each call, so a check sees the user's current record and not the
    // reply to the change.
    nlohmann::json userInfo() { return call("user/userinfo", {})["data"]; }
};

} // namespace

TEST_F(BindingServer, CodeRequestsGoOnlyToTheNumbersTheirPurposeAllows)
{
    const struct {
        const char* path;
        demo::Fields fields;
        int code;
        const char* msg;
    } cases[] = {
        { "user/send_sms", { { "reg", "3" }, { "phone", "13800138000" } }, 200, "发送成功" },
        { "user/send_sms", { { "reg", "3" }, { "phone", "13900139000" } }, 0, "该手机号不是您绑定的手机号" },
        // A new phone over the bound one: the bound one is unbound first, with its own code.
        { "user/send_sms", { { "reg", "4" }, { "phone", "13900139000" } }, 0, "请先解绑原手机号" },
        { "user/send_sms", { { "reg", "4" }, { "phone", "13600136000" } }, 0, "请先解绑原手机号" },
        { "user/send_sms", { { "reg", "8" }, { "phone", "13800138000" } }, 200, "发送成功" },
        { "user/send_email", { { "reg", "3" }, { "email", "wanjia2024@example.com" } }, 200, "发送成功" },
        { "user/send_email", { { "reg", "4" }, { "email", "xiaoyu88@example.com" } }, 0, "该邮箱已被绑定" },
        { "user/send_email", { { "reg", "4" }, { "email", "new@example.com" } }, 200, "发送成功" },
        { "user/send_email", { { "reg", "4" }, { "email", "not-an-address" } }, 0, "请输入正确的邮箱地址" },
    };
    for (const auto& each : cases) {
        auto fields = each.fields;
        fields.emplace("img_verify_code", "2468");
        const auto reply = call(each.path, fields);
        EXPECT_EQ(reply["code"], each.code) << each.path << " " << reply;
        EXPECT_EQ(reply["msg"], each.msg) << each.path;
    }
    EXPECT_THAT(logLines(1), ::testing::Contains(::testing::HasSubstr("E-mail code 123456 to new@example.com (reg 4)")));
}

TEST_F(BindingServer, UnbindingAndBindingAPhoneChangeTheUserRecord)
{
    ASSERT_EQ(call("user/send_sms", { { "reg", "3" }, { "phone", "13800138000" }, { "img_verify_code", "2468" } })["code"], 200);
    // A wrong guess must not use up the code: the right one is accepted below with no new request.
    EXPECT_EQ(call("user/phone", { { "code", "654321" }, { "is_bind", "0" }, { "phone", "13800138000" } })["msg"], "验证码错误");
    EXPECT_EQ(userInfo()["phone"], "13800138000");
    ASSERT_EQ(call("user/phone", { { "code", "123456" }, { "is_bind", "0" }, { "phone", "13800138000" } })["code"], 200);
    EXPECT_EQ(userInfo()["phone"], "");

    // With the phone now empty, reg 4 is allowed for the very number that is refused while another
    // is bound.
    ASSERT_EQ(call("user/send_sms", { { "reg", "4" }, { "phone", "13600136000" }, { "img_verify_code", "2468" } })["code"], 200);
    ASSERT_EQ(call("user/phone", { { "code", "123456" }, { "is_bind", "1" }, { "phone", "13600136000" } })["code"], 200);
    EXPECT_EQ(userInfo()["phone"], "13600136000");
    // A code serves once: the first unbinding's code does not unbind the new phone.
    EXPECT_EQ(call("user/phone", { { "code", "123456" }, { "is_bind", "0" }, { "phone", "13600136000" } })["msg"], "验证码错误");
    // Nor is a third phone bound over it before it is unbound.
    EXPECT_EQ(call("user/phone", { { "code", "123456" }, { "is_bind", "1" }, { "phone", "13500135000" } })["msg"], "请先解绑原手机号");
    // No code was sent to the third phone, yet the reply spoke of the bound one, so that rule is
    // checked before the code.
    EXPECT_EQ(userInfo()["phone"], "13600136000");
}

TEST_F(BindingServer, AnAddressIsBoundOnlyWithTheBoundPhonesProof)
{
    ASSERT_EQ(call("user/send_email", { { "reg", "3" }, { "email", "wanjia2024@example.com" }, { "img_verify_code", "2468" } })["code"], 200);
    ASSERT_EQ(call("user/email", { { "code", "123456" }, { "is_bind", "0" }, { "email", "wanjia2024@example.com" }, { "verify_code", "" } })["code"], 200);
    EXPECT_EQ(userInfo()["email"], "");

    ASSERT_EQ(call("user/send_email", { { "reg", "4" }, { "email", "new@example.com" }, { "img_verify_code", "2468" } })["code"], 200);
    // The e-mail code is right, but no phone code has been checked yet, so verify_code is refused
    // despite its digits. The refusal leaves the e-mail code usable: the binding below succeeds
    // with it.
    EXPECT_EQ(call("user/email", { { "code", "123456" }, { "is_bind", "1" }, { "email", "new@example.com" }, { "verify_code", "123456" } })["msg"],
        "请先验证手机");
    ASSERT_EQ(call("user/send_sms", { { "reg", "8" }, { "phone", "13800138000" }, { "img_verify_code", "2468" } })["code"], 200);
    EXPECT_EQ(call("user/checkphonecode", { { "phone", "13800138000" }, { "code", "111111" } })["msg"], "验证码错误");
    ASSERT_EQ(call("user/checkphonecode", { { "phone", "13800138000" }, { "code", "123456" } })["code"], 200);
    ASSERT_EQ(call("user/email", { { "code", "123456" }, { "is_bind", "1" }, { "email", "new@example.com" }, { "verify_code", "123456" } })["code"], 200)
        << "the proof is kept for the binding";
    EXPECT_EQ(userInfo()["email"], "new@example.com");
}
