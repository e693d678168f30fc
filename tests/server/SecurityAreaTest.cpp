/*
 * Tests over HTTP how a logged-in user changes a password, verifies a real name and asks for a
 * code to the bound phone. Each test takes a token from `loginAs`, and `as` joins that session to
 * the request's fields, signs them and posts them. Expectations look mostly at the reply's `code`
 * and `msg`, where 1002 means that the login is missing or over. Steps within a test build on each
 * other, since a refused request must leave the account and its session as they were for the next
 * one.
 */
#include "server/areas/AccountArea.h"
#include "tests/server/DemoServerFixture.h"

using namespace demo_test;

namespace {

class SecurityServer : public DemoServerOverHttp {
protected:
    // Static because its result is an argument of the base constructor, when no member of this
    // object may be used yet.
    static demo::DemoServer::Options fixedCodes()
    {
        demo::DemoServer::Options options;
        options.fixedCodes = true;
        return options;
    }

    SecurityServer()
        : DemoServerOverHttp(fixedCodes())
    {
    }

    nlohmann::json as(const std::string& token, const std::string& userId, const std::string& path, demo::Fields fields)
    {
        // The session goes in before signing, so that the signature covers the token and user id
        // too.
        fields.merge(session(token, userId));
        return post(path, signedFields(std::move(fields)));
    }
};

} // namespace

TEST_F(SecurityServer, APasswordChangeChecksTheOldOneAndMovesTheSessionToANewToken)
{
    const std::string token = loginAs("10001");
    const auto change = [&](const char* oldPassword, const char* password) {
        return as(token, "10001", "user/user_update_data", { { "old_password", oldPassword }, { "password", password }, { "code_type", "pwd" } });
    };
    EXPECT_EQ(change("wrong123", "newpass99")["msg"], "原密码错误");
    // "short" has five characters, one too few; "new-pass99" has a fitting length, but its hyphen
    // is neither letter nor digit.
    EXPECT_EQ(change("game1234", "short")["msg"], "密码由6-15位字母或数字组合");
    EXPECT_EQ(change("game1234", "new-pass99")["msg"], "密码由6-15位字母或数字组合");

    const auto changed = change("game1234", "newpass99");
    ASSERT_EQ(changed["code"], 200) << changed;
    const std::string newToken = changed["data"]["token"];
    EXPECT_FALSE(newToken.empty());
    EXPECT_NE(newToken, token);
    EXPECT_EQ(as(token, "10001", "user/userinfo", {})["code"], 1002) << "the old session ends";
    EXPECT_EQ(as(newToken, "10001", "user/userinfo", {})["code"], 200);

    // The reply does not show the password, so the stored account is read directly.
    EXPECT_EQ(demoServer.area<demo::AccountArea>().account("10001")->password, "newpass99");
}

TEST_F(SecurityServer, AProfileUpdateOfAKindNobodyAnswersIsRefused)
{
    const std::string token = loginAs("10001");
    EXPECT_EQ(as(token, "10001", "user/user_update_data", { { "code_type", "colour" } })["msg"], "参数错误");
    // The passwords are missing here as well, yet the answer is about the login.
    EXPECT_EQ(post("user/user_update_data", signedFields({ { "code_type", "pwd" } }))["code"], 1002) << "a change needs a login";
}

TEST_F(SecurityServer, ARealNameIsVerifiedOnceAndShownInTheUserRecord)
{
    const std::string token = loginAs("10002");
    const auto verify = [&](const char* name, const char* idCard) {
        return as(token, "10002", "user/realauth", { { "real_name", name }, { "idcard", idCard } });
    };
    // The app's own checks and messages.
    EXPECT_EQ(verify("", "11010519491231002X")["msg"], "姓名长度需要在2-25个字符之间");
    // Six characters are within 2-25, so this name fails for its Latin letters and space, not its
    // length.
    EXPECT_EQ(verify("Li Hua", "11010519491231002X")["msg"], "姓名格式错误");
    EXPECT_EQ(verify("李华", "1101051949")["msg"], "证件号码错误");
    // A lower-case x is accepted, and the record below keeps it as it was sent.
    const auto verified = verify("李华", "11010519491231002x");
    EXPECT_EQ(verified["code"], 200) << verified;
    EXPECT_EQ(verified["msg"], "认证成功");
    const auto record = as(token, "10002", "user/userinfo", {})["data"];
    EXPECT_EQ(record["real_name"], "李华");
    EXPECT_EQ(record["idcard"], "11010519491231002x");

    EXPECT_EQ(verify("张三", "11010519491231002X")["msg"], "您已实名认证");
    EXPECT_EQ(as(token, "10002", "user/userinfo", {})["data"]["real_name"], "李华");
    // Nothing above verifies 10001, so this refusal shows that the account starts out verified.
    const std::string verifiedBefore = loginAs("10001");
    EXPECT_EQ(as(verifiedBefore, "10001", "user/realauth", { { "real_name", "李华" }, { "idcard", "11010519491231002X" } })["msg"], "您已实名认证");
}

TEST_F(SecurityServer, TheBoundPhonesProofAsksForNoPictureButForALogin)
{
    const demo::Fields proof { { "reg", "8" }, { "phone", "13800138000" }, { "account", "13800138000" } };
    EXPECT_EQ(as(loginAs("10001"), "10001", "user/send_sms", proof)["msg"], "发送成功");
    const auto withoutLogin = post("user/send_sms", signedFields(proof));
    EXPECT_EQ(withoutLogin["code"], 1002) << "the login-expiry code, which ends the app's stored login";
    EXPECT_EQ(withoutLogin["msg"], "登录已过期，请重新登录");
    // The same proof fails under another login: the phone must be the one bound to the account
    // that asks.
    EXPECT_EQ(as(loginAs("10002"), "10002", "user/send_sms", proof)["msg"], "该手机号不是您绑定的手机号");
    // Other purposes still want the picture.
    EXPECT_EQ(as(loginAs("10001"), "10001", "user/send_sms", { { "reg", "3" }, { "phone", "13800138000" } })["msg"], "图片验证码错误");
}
