#include "server/areas/WalletArea.h"
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

using namespace demo_test;

namespace {

class WalletServer : public DemoServerOverHttp {
protected:
    nlohmann::json as(const std::string& userId, const std::string& path, demo::Fields fields = {})
    {
        fields.merge(session(loginAs(userId), userId));
        return post(path, signedFields(std::move(fields)));
    }
};

double sumOf(const nlohmann::json& list, const char* key, const char* onlyStatus = nullptr)
{
    double sum = 0;
    for (const auto& entry : list) {
        if (!onlyStatus || entry["status"] == onlyStatus)
            sum += std::stod(entry[key].get<std::string>());
    }
    return sum;
}

} // namespace

TEST_F(WalletServer, WalletListsAskALogin)
{
    for (const char* path : { "cash_out/cash_out_record", "user/myorder", "game/getcoupon" }) {
        const auto reply = post(path, signedFields({ { "page", "1" }, { "limit", "10" } }));
        EXPECT_EQ(reply["code"], 1002) << path;
    }
}

TEST_F(WalletServer, TwelveWithdrawalsInPagesWithThePaidOutTotal)
{
    auto all = nlohmann::json::array();
    nlohmann::json first;
    for (const char* page : { "1", "2", "3" }) {
        const auto reply = as("10001", "cash_out/cash_out_record", { { "page", page }, { "limit", "10" } });
        ASSERT_EQ(reply["code"], 200);
        if (all.empty())
            first = reply["data"];
        for (const auto& record : reply["data"]["list"])
            all.push_back(record);
    }
    ASSERT_EQ(all.size(), 12u);
    bool weChat = false;
    bool alipay = false;
    for (const auto& record : all) {
        weChat = weChat || record["type"] == "微信";
        alipay = alipay || record["type"] == "支付宝";
        for (const char* key : { "apply_amount", "create_time", "type", "status" })
            EXPECT_TRUE(record[key].is_string()) << key;
    }
    EXPECT_TRUE(weChat && alipay);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f", sumOf(all, "apply_amount", "已打款"));
    EXPECT_EQ(first["total_success"], expected);
}

TEST_F(WalletServer, TwentyFivePaymentsMakeThreePagesWithTheirTotal)
{
    std::size_t count = 0;
    double sum = 0;
    std::string total;
    for (const char* page : { "1", "2", "3", "4" }) {
        const auto reply = as("10002", "user/myorder", { { "page", page }, { "limit", "10" } });
        ASSERT_EQ(reply["code"], 200);
        count += reply["data"]["data"].size();
        sum += sumOf(reply["data"]["data"], "pay_amount");
        total = reply["data"]["total"];
        if (std::string(page) == "4") {
            EXPECT_TRUE(reply["data"]["data"].empty());
        }
    }
    EXPECT_EQ(count, 25u);
    EXPECT_DOUBLE_EQ(std::stod(total), sum);
}

TEST_F(WalletServer, FourCouponsPerGameClaimedOncePerUserTheLimitedOneRunsOut)
{
    const auto listed = post("game/get_coupon", signedFields({ { "game_id", "1001" } }));
    ASSERT_EQ(listed["code"], 200);
    const auto& coupons = listed["data"];
    ASSERT_EQ(coupons.size(), 4u);
    EXPECT_EQ(coupons[0]["limit_money"], "0");
    EXPECT_NE(coupons[1]["limit_money"], "0");
    EXPECT_EQ(coupons[2]["limit_num"], "3");
    EXPECT_EQ(coupons[3]["mold"], "0");
    EXPECT_EQ(coupons[3]["coupon_game"], "");
    EXPECT_TRUE(post("game/get_coupon", signedFields({ { "game_id", "nope" } }))["data"].empty());

    const std::string first = coupons[0]["id"];
    EXPECT_EQ(as("10001", "game/getcoupon", { { "coupon_id", first } })["msg"], "领取成功");
    const auto again = as("10001", "game/getcoupon", { { "coupon_id", first } });
    EXPECT_EQ(again["code"], 0);
    EXPECT_EQ(again["msg"], "您已领取过该代金券");
    demo::Fields mine { { "game_id", "1001" } };
    EXPECT_EQ(as("10001", "game/get_coupon", mine)["data"][0]["receive_status"], "1");
    EXPECT_EQ(as("10002", "game/get_coupon", mine)["data"][0]["receive_status"], "0");

    const std::string limited = coupons[2]["id"];
    for (const char* user : { "10001", "10002", "10003" })
        EXPECT_EQ(as(user, "game/getcoupon", { { "coupon_id", limited } })["code"], 200) << user;
    EXPECT_EQ(post("game/get_coupon", signedFields({ { "game_id", "1001" } }))["data"][2]["limit_num"], "0");
    EXPECT_EQ(as("10004", "game/getcoupon", { { "coupon_id", limited } })["msg"], "代金券已领完");
    EXPECT_EQ(as("10001", "game/getcoupon", { { "coupon_id", "999901" } })["code"], 0);
}

TEST_F(WalletServer, BothMethodsAreOfferedAndEveryAccountHasCoinsBoundToThreeGames)
{
    EXPECT_EQ(post("cash_out/get_cash_out_set", signedFields({}))["code"], 1002);
    const auto settings = as("10001", "cash_out/get_cash_out_set")["data"];
    for (const char* key : { "alipay_show", "weixin_show", "tx_status", "app_recharge_switch" })
        EXPECT_EQ(settings[key], "1") << key;
    EXPECT_EQ(settings["payment_fee"], "2");
    EXPECT_EQ(settings["limit_money"], "10");

    const auto bound = as("10002", "user/bind_list")["data"];
    ASSERT_EQ(bound.size(), 3u);
    for (const auto& game : bound) {
        EXPECT_FALSE(game["game_name"].get<std::string>().empty());
        EXPECT_TRUE(game["icon"].get<std::string>().starts_with("http://127.0.0.1:"));
        EXPECT_TRUE(game["bind_balance"].is_string());
    }
}

// With fixed codes, as the tour runs.
using WithdrawalServer = FixedCodesSession;

TEST_F(WithdrawalServer, CodesGoOnlyToTheBoundPhoneOrEmailAndVerifyOnce)
{
    EXPECT_EQ(call("user/send_sms", { { "phone", "13900139000" }, { "account", "13900139000" }, { "reg", "7" }, { "img_verify_code", "2468" } })["code"], 0);
    EXPECT_EQ(call("user/send_sms", { { "phone", "13800138000" }, { "account", "13800138000" }, { "reg", "7" }, { "img_verify_code", "2468" } })["code"], 200);
    const demo::Fields byPhone { { "verif_type", "verify_phone" }, { "phone", "13800138000" }, { "email", "wanjia2024@example.com" }, { "code", "123456" } };
    EXPECT_EQ(call("cash_out/verify_phone_email", byPhone)["code"], 200);
    EXPECT_EQ(call("cash_out/verify_phone_email", byPhone)["msg"], "验证码错误") << "a code is used once";

    // The e-mail path has no picture to answer; the session brings the "user_id" the app sends.
    EXPECT_EQ(call("user/send_email", { { "email", "other@example.com" }, { "reg", "5" }, { "img_verify_code", "" } })["code"], 0);
    EXPECT_EQ(call("user/send_email", { { "email", "wanjia2024@example.com" }, { "reg", "5" }, { "img_verify_code", "" } })["code"], 200);
    EXPECT_EQ(call("cash_out/verify_phone_email", { { "verif_type", "verify_email" }, { "phone", "13800138000" }, { "email", "wanjia2024@example.com" },
                                                      { "code", "123456" } })["code"], 200);
}

TEST_F(WithdrawalServer, AnApplicationWithinTheBalanceLowersItAndIsListedUnderReview)
{
    ASSERT_EQ(call("user/send_sms", { { "phone", "13800138000" }, { "account", "13800138000" }, { "reg", "7" }, { "img_verify_code", "2468" } })["code"], 200);
    ASSERT_EQ(call("cash_out/verify_phone_email", { { "verif_type", "verify_phone" }, { "code", "123456" } })["code"], 200);
    struct Case {
        demo::Fields fields;
        int code;
    };
    const Case refused[] = {
        { { { "apply_amount", "5" }, { "type", "4" } }, 0 },
        { { { "apply_amount", "abc" }, { "type", "4" } }, 0 },
        { { { "apply_amount", "99999999" }, { "type", "4" } }, 0 },
        { { { "apply_amount", "50" }, { "type", "3" } }, 0 },
    };
    for (const auto& c : refused)
        EXPECT_EQ(call("cash_out/apply_cash_out", c.fields)["code"], c.code) << c.fields.begin()->second;
    EXPECT_EQ(call("user/userinfo", {})["data"]["balance"], "12800.50");

    const auto applied = call("cash_out/apply_cash_out", { { "apply_amount", "100.50" }, { "type", "3" }, { "account_name", "王小明" }, { "ali_account", "a@b.cn" } });
    EXPECT_EQ(applied["code"], 200);
    EXPECT_EQ(call("user/userinfo", {})["data"]["balance"], "12700.00");
    const auto first = call("cash_out/cash_out_record", { { "page", "1" }, { "limit", "10" } })["data"]["list"][0];
    EXPECT_EQ(first["apply_amount"], "100.50");
    EXPECT_EQ(first["status"], "审核中");
    EXPECT_EQ(first["type"], "支付宝");
}

TEST_F(WithdrawalServer, APaymentPasswordCodeGoesOnlyToTheBoundPhoneBehindThePicture)
{
    const struct {
        const char* phone;
        const char* picture;
        int code;
        const char* msg;
    } cases[] = {
        { "13900139000", "2468", 0, "该手机号不是您绑定的手机号" },
        { "13800138000", "1357", 0, "图片验证码错误" },
        { "13800138000", "2468", 200, "发送成功" },
    };
    for (const auto& each : cases) {
        const auto reply = call("user/send_sms", { { "phone", each.phone }, { "account", each.phone }, { "reg", "6" }, { "img_verify_code", each.picture } });
        EXPECT_EQ(reply["code"], each.code) << each.phone << " " << each.picture;
        EXPECT_EQ(reply["msg"], each.msg);
    }
    EXPECT_THAT(logLines(1), ::testing::Contains(::testing::HasSubstr("SMS code 123456 to 13800138000 (reg 6)")));
    // The same request without a session, for a picture of its own.
    freshPicture();
    const auto withoutSession = signedFields({ { "phone", "13800138000" }, { "account", "13800138000" }, { "reg", "6" }, { "img_verify_code", "2468" } });
    const auto anonymous = client.Post("/app/user/send_sms", httplib::Headers { { "Cookie", m_cookie } }, httplib::Params(withoutSession.begin(), withoutSession.end()));
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(nlohmann::json::parse(anonymous->body)["code"], 1002);
}

TEST_F(WithdrawalServer, APaymentPasswordNeedsTheCodeTheLoginPasswordAndItsFormAndIsKept)
{
    const auto update = [this](const char* code, const char* loginPassword, const char* payPassword) {
        return call("user/user_update_data", { { "phone", "13800138000" }, { "code", code }, { "pay_password", payPassword },
                                                 { "old_password", loginPassword }, { "code_type", "pay_password" } });
    };
    EXPECT_EQ(update("123456", "game1234", "pay123")["msg"], "验证码错误") << "no code was sent yet";
    ASSERT_EQ(call("user/send_sms", { { "phone", "13800138000" }, { "account", "13800138000" }, { "reg", "6" }, { "img_verify_code", "2468" } })["code"], 200);
    const struct {
        const char* code;
        const char* loginPassword;
        const char* payPassword;
        const char* msg;
    } refusals[] = {
        { "654321", "game1234", "pay123", "验证码错误" },
        { "123456", "game5678", "pay123", "登录密码错误" },
        { "123456", "game1234", "pay_123", "支付密码为6-15位字母或数字组合" },
        { "123456", "game1234", "pay12", "支付密码为6-15位字母或数字组合" },
    };
    for (const auto& each : refusals) {
        const auto reply = update(each.code, each.loginPassword, each.payPassword);
        EXPECT_EQ(reply["code"], 0) << each.msg;
        EXPECT_EQ(reply["msg"], each.msg);
    }
    EXPECT_FALSE(demoServer.area<demo::WalletArea>().payPasswordOf("10001"));

    const auto accepted = update("123456", "game1234", "Pay123abc");
    EXPECT_EQ(accepted["code"], 200);
    EXPECT_EQ(accepted["msg"], "设置成功");
    EXPECT_EQ(demoServer.area<demo::WalletArea>().payPasswordOf("10001"), "Pay123abc");
    EXPECT_EQ(update("123456", "game1234", "Other456")["msg"], "验证码错误") << "a code is used once";
    EXPECT_EQ(demoServer.area<demo::WalletArea>().payPasswordOf("10001"), "Pay123abc");
}
