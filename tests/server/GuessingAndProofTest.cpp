// The server's own checks, as a client that guesses, replays or skips steps meets them: codes that
// expire, die after wrong tries and serve one user, purpose and use; pictures that answer once;
// logins and recoveries that slow down and lock; every registration behind its proofs.

#include "platform/sdk/QQConnectService.h"
#include "server/areas/AccountArea.h"
#include "server/areas/DemoVerification.h"
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

using namespace demo_test;
using ::testing::StartsWith;

namespace {

class GuessingAndProof : public FixedCodesSession {
protected:
    // From the logged-in account's client, which the purposes of its own numbers need.
    nlohmann::json sendSms(const std::string& phone, const std::string& reg, const std::string& answer = "2468")
    {
        freshPicture();
        auto fields = session(m_token, "10001");
        fields.merge(demo::Fields { { "phone", phone }, { "account", phone }, { "reg", reg }, { "img_verify_code", answer } });
        return send("user/send_sms", std::move(fields));
    }

    nlohmann::json login(const std::string& account, const std::string& password)
    {
        auto fields = solvedChallenge();
        fields.merge(demo::Fields { { "account", account }, { "password", password } });
        return send("user/login", std::move(fields));
    }

    nlohmann::json phoneLogin(const std::string& phone, const std::string& code)
    {
        auto fields = solvedChallenge();
        fields.merge(demo::Fields { { "phone", phone }, { "code", code } });
        return send("user/phone_login", std::move(fields));
    }

    nlohmann::json registerWith(demo::Fields fields)
    {
        fields.merge(solvedChallenge());
        return send("user/register", std::move(fields));
    }

    nlohmann::json verifyIdentity(const std::string& code)
    {
        return call("cash_out/verify_phone_email", { { "verif_type", "verify_phone" }, { "code", code } });
    }

    // Waits longer than any slowing down asks, shorter than a lock lasts.
    void waitOutTheSlowingDown() { time.advance(std::chrono::seconds(61)); }
};

} // namespace

TEST_F(GuessingAndProof, ACodeLapsesFiveMinutesAfterItWasSent)
{
    ASSERT_EQ(sendSms("13800138000", "5")["code"], 200);
    time.advance(std::chrono::minutes(5));
    EXPECT_EQ(phoneLogin("13800138000", "123456")["msg"], "验证码已过期，请重新获取");
    ASSERT_EQ(sendSms("13800138000", "5")["code"], 200);
    time.advance(std::chrono::seconds(299));
    EXPECT_EQ(phoneLogin("13800138000", "123456")["code"], 200);
}

TEST_F(GuessingAndProof, FiveWrongTriesEndACodeEvenForTheRightOneAfter)
{
    ASSERT_EQ(sendSms("13800138000", "7")["code"], 200);
    for (const char* wrong : { "000000", "111111", "222222", "333333", "444444" })
        EXPECT_EQ(verifyIdentity(wrong)["msg"], "验证码错误") << wrong;
    EXPECT_EQ(verifyIdentity("123456")["msg"], "验证码错误次数过多，请重新获取");
    ASSERT_EQ(sendSms("13800138000", "7")["code"], 200);
    EXPECT_EQ(verifyIdentity("123456")["code"], 200);
}

TEST_F(GuessingAndProof, ACodeServesOnlyItsOwnPurposeAndUser)
{
    // The SMS login's code proves nothing to the withdrawal's check or the payment password.
    ASSERT_EQ(sendSms("13800138000", "5")["code"], 200);
    EXPECT_EQ(verifyIdentity("123456")["msg"], "验证码错误");
    EXPECT_EQ(call("user/user_update_data", { { "phone", "13800138000" }, { "code", "123456" }, { "pay_password", "pay123" },
                                                { "old_password", "game1234" }, { "code_type", "pay_password" } })["msg"],
        "验证码错误");

    // A new phone's code asked for by one phoneless account binds it to no other.
    const auto asking = loginAs("10004");
    auto fields = session(asking, "10004");
    fields.merge(demo::Fields { { "phone", "13600136000" }, { "account", "13600136000" }, { "reg", "4" }, { "img_verify_code", "2468" } });
    freshPicture();
    ASSERT_EQ(send("user/send_sms", fields)["code"], 200);
    const auto qq = send("user/oauth_login",
        { { "login_type", "qq" }, { "openid", "another-player" }, { "accessToken", platform::sdk::QQConnectService::accessTokenFor("another-player") } })["data"];
    auto other = session(qq["token"], qq["user_id"]);
    other.merge(demo::Fields { { "code", "123456" }, { "is_bind", "1" }, { "phone", "13600136000" } });
    EXPECT_EQ(send("user/phone", other)["msg"], "验证码错误");
    auto own = session(asking, "10004");
    own.merge(demo::Fields { { "code", "123456" }, { "is_bind", "1" }, { "phone", "13600136000" } });
    EXPECT_EQ(send("user/phone", own)["code"], 200);
}

TEST_F(GuessingAndProof, OnePictureAnswerSendsOneCodeOnEveryCodePath)
{
    // Each request below answers the same picture; only the first of each pair goes out.
    freshPicture();
    EXPECT_EQ(send("user/sendCode", { { "phone", "13800138000" }, { "account", "wanjia2024" }, { "reg", "2" }, { "img_verify_code", "2468" } })["code"], 200);
    EXPECT_EQ(send("user/sendCode", { { "phone", "13800138000" }, { "account", "wanjia2024" }, { "reg", "2" }, { "img_verify_code", "2468" } })["msg"],
        "图片验证码错误");
    freshPicture();
    auto email = session(m_token, "10001");
    email.merge(demo::Fields { { "email", "wanjia2024@example.com" }, { "reg", "3" }, { "img_verify_code", "2468" } });
    EXPECT_EQ(send("user/send_email", email)["code"], 200);
    EXPECT_EQ(send("user/send_email", email)["msg"], "图片验证码错误");
    freshPicture();
    EXPECT_EQ(send("user/send_sms", { { "phone", "13600136000" }, { "account", "13600136000" }, { "reg", "1" }, { "img_verify_code", "2468" } })["code"], 200);
    EXPECT_EQ(send("user/send_sms", { { "phone", "13600136000" }, { "account", "13600136000" }, { "reg", "1" }, { "img_verify_code", "2468" } })["msg"],
        "图片验证码错误");
    const auto lines = logLines(1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.find(" code 123456 to ") != std::string::npos; }), 3);
}

// Asked every five minutes as often as the server sends, of every purpose together: three live at
// once, ten in the hour, twenty in the day.
TEST_F(GuessingAndProof, APhoneHasThreeLiveCodesAtMostAndGetsTenAnHourAndTwentyADayOfEveryPurposeTogether)
{
    const char* regs[] = { "5", "7", "6", "8", "3" };
    int sent = 0;
    std::size_t mostAtOnce = 0;
    const auto askEveryFiveMinutesUntil = [&](std::chrono::minutes end) {
        for (std::chrono::minutes at { 0 }; at < end; at += std::chrono::minutes(5)) {
            std::size_t atOnce = 0;
            while (sendSms("13800138000", regs[sent % 5])["code"] == 200) {
                ++sent;
                ++atOnce;
            }
            mostAtOnce = std::max(mostAtOnce, atOnce);
            time.advance(std::chrono::minutes(5));
        }
    };
    askEveryFiveMinutesUntil(std::chrono::minutes(60));
    EXPECT_EQ(mostAtOnce, demo::DemoVerification::liveCodesPerTarget);
    EXPECT_EQ(sent, 10);
    askEveryFiveMinutesUntil(std::chrono::hours(23));
    EXPECT_EQ(sent, 20);
    // The purpose is no free text that would open a new count, nor the recovery's, whose code goes
    // out through "user/sendCode" alone.
    for (const char* reg : { "2", "9", "5 ", "" })
        EXPECT_EQ(sendSms("13900139000", reg)["msg"], "参数错误") << reg;
    EXPECT_EQ(sendSms("13900139000", "5")["code"], 200) << "another phone has its own";
    time.advance(std::chrono::hours(1));
    EXPECT_EQ(sendSms("13800138000", "5")["code"], 200);
}

// A code in use makes room for another: the honest second request of a user whose code was used.
TEST_F(GuessingAndProof, AUsedCodeIsNoLongerOneOfThePhonesLiveOnes)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(sendSms("13800138000", "5")["code"], 200) << i;
    EXPECT_EQ(sendSms("13800138000", "5")["msg"], "验证码发送过于频繁，请稍后再试");
    ASSERT_EQ(phoneLogin("13800138000", "123456")["code"], 200);
    EXPECT_EQ(sendSms("13800138000", "5")["code"], 200);
}

TEST_F(GuessingAndProof, WrongPasswordsOfAStrangerSlowTheAccountDownThenLockItForAnHour)
{
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(login("wanjia2024", "guess" + std::to_string(i))["msg"], "账号或密码错误");
    EXPECT_THAT(login("wanjia2024", "game1234")["msg"].get<std::string>(), StartsWith("尝试过于频繁"));
    // Another account is not slowed by this one's failures.
    EXPECT_EQ(login("xiaoyu88", "fish5678")["code"], 200);
    for (int i = 6; i < 20; ++i) {
        waitOutTheSlowingDown();
        EXPECT_EQ(login("13800138000", "guess" + std::to_string(i))["msg"], "账号或密码错误") << "by its phone, the same account";
    }
    // Twenty within the hour: locked until the first of them is an hour old.
    const auto sinceTheFirst = 14 * std::chrono::seconds(61);
    EXPECT_EQ(login("wanjia2024", "game1234")["msg"], "尝试次数过多，请46分钟后再试");
    time.advance(std::chrono::hours(1) - sinceTheFirst - std::chrono::seconds(1));
    EXPECT_EQ(login("wanjia2024", "game1234")["msg"], "尝试次数过多，请1分钟后再试");
    time.advance(std::chrono::seconds(1));
    EXPECT_EQ(login("wanjia2024", "game1234")["code"], 200);
    // The device that logged in is the account's now: its own mistake asks no wait of it.
    EXPECT_EQ(login("wanjia2024", "wrong")["msg"], "账号或密码错误");
    EXPECT_EQ(login("wanjia2024", "game1234")["code"], 200);
}

// Failures at many names and accounts hold back each account alone: the client that made them logs
// in to another at once.
TEST_F(GuessingAndProof, GuessingAtManyAccountsSlowsEachOneAloneAndNoOther)
{
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(login("nobody" + std::to_string(i), "secret12")["msg"], "账号或密码错误") << i;
    for (const char* account : { "wanjia2024", "13900139000" })
        EXPECT_EQ(login(account, "wrong-password")["msg"], "账号或密码错误") << account;
    EXPECT_EQ(login("xiaoyu88", "fish5678")["code"], 200);
}

// Wrong SMS codes end the code they were tried at, not the phone's login: a new code logs in.
TEST_F(GuessingAndProof, GuessedSmsCodesEndTheirCodeAndANewCodeLogsIn)
{
    ASSERT_EQ(sendSms("13800138000", "5")["code"], 200);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(phoneLogin("13800138000", "00000" + std::to_string(i))["msg"], "验证码错误") << i;
    EXPECT_EQ(phoneLogin("13800138000", "123456")["msg"], "验证码错误次数过多，请重新获取");
    ASSERT_EQ(sendSms("13800138000", "5")["code"], 200);
    EXPECT_EQ(phoneLogin("13800138000", "123456")["code"], 200);
}

TEST_F(GuessingAndProof, RecoveryWantsThePictureAndItsCodeTakesOnlyFiveWrongTries)
{
    const demo::Fields ask { { "phone", "13800138000" }, { "account", "wanjia2024" }, { "reg", "2" } };
    auto noPicture = ask;
    noPicture.emplace("img_verify_code", "");
    EXPECT_EQ(send("user/sendCode", noPicture)["msg"], "图片验证码不能为空");
    auto wrongPicture = ask;
    wrongPicture.emplace("img_verify_code", "1357");
    freshPicture();
    EXPECT_EQ(send("user/sendCode", wrongPicture)["msg"], "图片验证码错误");
    auto rightPicture = ask;
    rightPicture.emplace("img_verify_code", "2468");
    freshPicture();
    ASSERT_EQ(send("user/sendCode", rightPicture)["code"], 200);

    const auto reset = [&](const std::string& code, const std::string& userId = "10001") {
        return send("user/forget_password", { { "phone", "13800138000" }, { "code", code }, { "user_id", userId }, { "password", "newpass99" } });
    };
    // The code is this account's: another account whose phone it is not gets nothing from it.
    EXPECT_EQ(reset("123456", "10002")["msg"], "账号数据有误");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(reset("99999" + std::to_string(i))["msg"], "验证码错误");
    EXPECT_EQ(reset("123456")["msg"], "验证码错误次数过多，请重新获取");
    EXPECT_EQ(demoServer.area<demo::AccountArea>().account("10001")->password, "game1234");
}

TEST_F(GuessingAndProof, EachRegistrationTypeWantsThePictureItsCodeWentOutFor)
{
    // By account name: the answer of the picture on screen, used up by the registration.
    const auto byName = withRealName({ { "phone", "newplayer1" }, { "password", "secret12" }, { "type", "2" } });
    EXPECT_EQ(registerWith(byName)["msg"], "图片验证码错误");
    auto withAnswer = byName;
    withAnswer.emplace("img_verify_code", "1357");
    freshPicture();
    EXPECT_EQ(registerWith(withAnswer)["msg"], "图片验证码错误");
    withAnswer.find("img_verify_code")->second = "2468";
    EXPECT_EQ(registerWith(withAnswer)["msg"], "图片验证码错误") << "the wrong answer ended the picture";
    freshPicture();
    EXPECT_EQ(registerWith(withAnswer)["code"], 200);
    withAnswer.find("phone")->second = "newplayer2";
    EXPECT_EQ(registerWith(withAnswer)["msg"], "图片验证码错误") << "one answer, one registration";

    // By phone: the registration code, which went out for the answer that the registration carries.
    ASSERT_EQ(sendSms("13600136000", "1")["code"], 200);
    const auto byPhone = withRealName({ { "phone", "13600136000" }, { "code", "123456" }, { "password", "phone123" }, { "type", "1" } });
    EXPECT_EQ(registerWith(byPhone)["msg"], "图片验证码错误");
    auto byPhoneWithAnswer = byPhone;
    byPhoneWithAnswer.emplace("img_verify_code", "2468");
    EXPECT_EQ(registerWith(byPhoneWithAnswer)["code"], 200);

    // From the SMS login, whose code went out behind a picture: no answer is carried again.
    ASSERT_EQ(sendSms("13500135000", "5")["code"], 200);
    EXPECT_EQ(registerWith(withRealName({ { "phone", "13500135000" }, { "code", "123456" }, { "password", "phone123" } }))["code"], 200);
    EXPECT_EQ(registerWith(withRealName({ { "phone", "13400134000" }, { "code", "123456" }, { "password", "phone123" } }))["msg"], "验证码错误");
    EXPECT_EQ(registerWith(withRealName({ { "phone", "13400134000" }, { "code", "123456" }, { "password", "phone123" }, { "type", "3" } }))["msg"],
        "参数错误");
}

TEST_F(GuessingAndProof, WhileTheSwitchAsksARealNameAndANationalIdNumberAreRequiredAsTheAppChecksThem)
{
    struct Case {
        const char* name;
        const char* idCard;
        const char* msg;
    };
    const Case refused[] = {
        { "", "", "姓名长度需要在2-25个字符之间" },
        { "X", "1", "姓名长度需要在2-25个字符之间" },
        { "张", "11010519491231002X", "姓名长度需要在2-25个字符之间" },
        { "Zhang San", "11010519491231002X", "姓名格式错误" },
        { "张三", "1", "证件号码错误" },
        { "张三", "110105194912310021", "证件号码错误" },
        { "张三", "11010519490230002X", "证件号码错误" },
        { "张三", "99010519491231002X", "证件号码错误" },
    };
    for (const auto& each : refused) {
        freshPicture();
        EXPECT_EQ(registerWith({ { "phone", "realname01" }, { "password", "secret12" }, { "type", "2" }, { "img_verify_code", "2468" },
                                   { "real_name", each.name }, { "idcard", each.idCard } })["msg"],
            each.msg)
            << each.name << " " << each.idCard;
    }
    freshPicture();
    const auto made = registerWith({ { "phone", "realname01" }, { "password", "secret12" }, { "type", "2" }, { "img_verify_code", "2468" },
        { "real_name", "张三" }, { "idcard", " 11010519491231002x\n" } });
    ASSERT_EQ(made["code"], 200) << made;
    const auto kept = demoServer.area<demo::AccountArea>().account(made["data"]["user_id"].get<std::string>());
    EXPECT_EQ(kept->realName, "张三");
    EXPECT_EQ(kept->idCard, "11010519491231002x");
}

TEST_F(GuessingAndProof, OnlyANewGuestRenamesItselfOnceAndItLogsInByNameOnlyFromItsDevice)
{
    EXPECT_EQ(call("user/edit_account_pwd", { { "account", "mine2024" }, { "password", "mypass99" } })["msg"], "该账号不能修改账号和密码")
        << "an account that was never a new guest";
    EXPECT_EQ(demoServer.area<demo::AccountArea>().account("10001")->password, "game1234");

    auto guestFields = solvedChallenge();
    guestFields.emplace("login_type", "yk");
    const auto guest = send("user/oauth_login", guestFields)["data"];
    const std::string userId = guest["user_id"];
    auto edit = session(guest["token"], userId);
    edit.merge(demo::Fields { { "account", "mine2024" }, { "password", "mypass99" } });
    const auto renamed = send("user/edit_account_pwd", edit);
    ASSERT_EQ(renamed["code"], 200) << renamed;
    auto again = session(renamed["data"]["token"], userId);
    again.merge(demo::Fields { { "account", "mine2025" }, { "password", "other999" } });
    EXPECT_EQ(send("user/edit_account_pwd", again)["msg"], "该账号不能修改账号和密码");
    EXPECT_EQ(demoServer.area<demo::AccountArea>().account(userId)->account, "mine2024");

    auto byName = solvedChallenge();
    byName.merge(demo::Fields { { "login_type", "yk" }, { "account", "mine2024" } });
    EXPECT_EQ(send("user/oauth_login", byName)["code"], 200);
    auto elsewhere = solvedChallenge();
    elsewhere.merge(demo::Fields { { "login_type", "yk" }, { "account", "mine2024" }, { "equipment_num", "another-device" } });
    EXPECT_EQ(send("user/oauth_login", elsewhere)["msg"], "游客账号不存在");
}

TEST_F(GuessingAndProof, ANewPhoneReplacesABoundOneOnlyAfterTheBoundOnesUnbinding)
{
    // As a web page's "bind a phone" would: straight to a new phone, past the bound one.
    EXPECT_EQ(call("user/send_sms", { { "phone", "13600136000" }, { "account", "13600136000" }, { "reg", "4" }, { "img_verify_code", "2468" } })["msg"],
        "请先解绑原手机号");
    EXPECT_EQ(call("user/phone", { { "code", "123456" }, { "is_bind", "1" }, { "phone", "13600136000" } })["msg"], "请先解绑原手机号");
    EXPECT_EQ(call("user/userinfo", {})["data"]["phone"], "13800138000");

    ASSERT_EQ(call("user/send_sms", { { "phone", "13800138000" }, { "account", "13800138000" }, { "reg", "3" }, { "img_verify_code", "2468" } })["code"], 200);
    ASSERT_EQ(call("user/phone", { { "code", "123456" }, { "is_bind", "0" }, { "phone", "13800138000" } })["code"], 200);
    ASSERT_EQ(call("user/send_sms", { { "phone", "13600136000" }, { "account", "13600136000" }, { "reg", "4" }, { "img_verify_code", "2468" } })["code"], 200);
    EXPECT_EQ(call("user/phone", { { "code", "123456" }, { "is_bind", "1" }, { "phone", "13600136000" } })["code"], 200);
    EXPECT_EQ(call("user/userinfo", {})["data"]["phone"], "13600136000");
}

TEST_F(GuessingAndProof, ANicknameIsTextWithSomethingToShowAndABadOneBreaksNoLaterRecord)
{
    const auto rename = [&](const std::string& nickname) { return call("user/user_update_data", { { "code_type", "nickname" }, { "nickname", nickname } }); };
    for (const std::string& broken : { std::string("\xff\xfe"), std::string("名\xe5\x90"), std::string("\xc0\xaf"), std::string("\xed\xa0\x80") })
        EXPECT_EQ(rename(broken)["msg"], "昵称格式有误");
    for (const std::string& blank : { std::string(" "), std::string("   "), std::string("\t\n"), std::string("\xe3\x80\x80\xe3\x80\x80") })
        EXPECT_EQ(rename(blank)["msg"], "请输入昵称");
    const auto record = call("user/userinfo", {});
    ASSERT_EQ(record["code"], 200);
    EXPECT_EQ(record["data"]["nickname"], "逍遥玩家");
    EXPECT_EQ(rename(" 小 鱼 ")["code"], 200);
    EXPECT_EQ(call("user/userinfo", {})["data"]["nickname"], " 小 鱼 ");
}
