#include "server/areas/WalletArea.h"
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

#include <random>

using namespace demo_test;

namespace {

// The demo account 10001 withdrawing as the app does: the identity check by a code sent to its phone,
// then the application.
class WithdrawalRules : public FixedCodesSession {
protected:
    nlohmann::json verifyIdentity()
    {
        const auto sent = call("user/send_sms", { { "phone", "13800138000" }, { "account", "13800138000" }, { "reg", "7" }, { "img_verify_code", "2468" } });
        EXPECT_EQ(sent["code"], 200) << sent;
        return call("cash_out/verify_phone_email",
            { { "verif_type", "verify_phone" }, { "phone", "13800138000" }, { "email", "wanjia2024@example.com" }, { "code", "123456" } });
    }

    nlohmann::json apply(const std::string& amount)
    {
        return call("cash_out/apply_cash_out", { { "apply_amount", amount }, { "type", "4" } });
    }

    // The balance as the user record shows it, which "全部提现" puts into the amount field.
    std::string shownBalance() { return call("user/userinfo", {})["data"]["balance"]; }
};

std::string yuan(long long cents)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", cents / 100, cents % 100);
    return text;
}

} // namespace

TEST_F(WithdrawalRules, WithdrawalsInARowEndExactlyAtTheBalanceWhichTheWholeOfIsAccepted)
{
    ASSERT_EQ(verifyIdentity()["code"], 200);
    ASSERT_EQ(apply("100.10")["code"], 200);
    ASSERT_EQ(verifyIdentity()["code"], 200);
    ASSERT_EQ(apply("10.03")["code"], 200);
    EXPECT_EQ(shownBalance(), "12690.37");
    ASSERT_EQ(verifyIdentity()["code"], 200);
    EXPECT_EQ(apply("12690.38")["msg"], "可提现余额不足");
    const auto whole = apply(shownBalance());
    EXPECT_EQ(whole["code"], 200) << whole;
    EXPECT_EQ(shownBalance(), "0.00");
    const auto record = call("cash_out/cash_out_record", { { "page", "1" } })["data"]["list"];
    EXPECT_EQ(record[0]["apply_amount"], "12690.37");
    EXPECT_EQ(record[1]["apply_amount"], "10.03");
    EXPECT_EQ(record[2]["apply_amount"], "100.10");
}

// Amounts of two decimals in any order leave a balance that the next "全部提现" takes whole.
TEST_F(WithdrawalRules, AnyAmountsToTheCentLeaveABalanceThatIsWithdrawnWhole)
{
    std::mt19937 random(20240611);
    long long left = demo::WalletArea::startingBalanceCents;
    for (int i = 0; i < 4; ++i) {
        const long long cents = std::uniform_int_distribution<long long>(demo::WalletArea::leastWithdrawalCents, 99999)(random);
        ASSERT_EQ(verifyIdentity()["code"], 200);
        ASSERT_EQ(apply(yuan(cents))["code"], 200) << yuan(cents);
        left -= cents;
        EXPECT_EQ(shownBalance(), yuan(left));
    }
    ASSERT_EQ(verifyIdentity()["code"], 200);
    EXPECT_EQ(apply(shownBalance())["code"], 200);
    EXPECT_EQ(shownBalance(), "0.00");
}

TEST_F(WithdrawalRules, AWithdrawalNeedsThisUsersIdentityCheckWithinTenMinutesAndUsesItUp)
{
    EXPECT_EQ(apply("50")["msg"], "请先完成身份验证");
    ASSERT_EQ(verifyIdentity()["code"], 200);
    // Another user's check counts for nobody else.
    const auto other = loginAs("10002");
    auto otherFields = signedFields({ { "apply_amount", "50" }, { "type", "4" }, { "token", other }, { "user_id", "10002" } });
    EXPECT_EQ(post("cash_out/apply_cash_out", otherFields)["msg"], "请先完成身份验证");
    // A refused application leaves the check for the next try.
    EXPECT_EQ(apply("5")["msg"], "提现金额不能低于10元");
    EXPECT_EQ(apply("50")["code"], 200);
    EXPECT_EQ(apply("50")["msg"], "请先完成身份验证") << "a check serves one withdrawal";

    ASSERT_EQ(verifyIdentity()["code"], 200);
    time.advance(std::chrono::minutes(10));
    EXPECT_EQ(apply("50")["msg"], "身份验证已过期，请重新验证");
    ASSERT_EQ(verifyIdentity()["code"], 200);
    time.advance(std::chrono::minutes(9));
    EXPECT_EQ(apply("50")["code"], 200);
    EXPECT_EQ(shownBalance(), "12700.50");
}

TEST_F(WithdrawalRules, OnlyAWholeAmountOfAtMostTwoDecimalsWithinTheBalanceIsTaken)
{
    ASSERT_EQ(verifyIdentity()["code"], 200);
    const std::pair<std::string, std::string> refused[] = {
        { "", "请输入正确的提现金额" }, { "-10", "请输入正确的提现金额" }, { "10.001", "请输入正确的提现金额" },
        { "1e3", "请输入正确的提现金额" }, { " 10", "请输入正确的提现金额" }, { "10.", "请输入正确的提现金额" },
        { ".5", "请输入正确的提现金额" }, { "１０", "请输入正确的提现金额" }, { "10,5", "请输入正确的提现金额" },
        { "0x10", "请输入正确的提现金额" }, { "NaN", "请输入正确的提现金额" }, { "1000000000", "请输入正确的提现金额" },
        { "18446744073709551617", "请输入正确的提现金额" }, { "9.99", "提现金额不能低于10元" }, { "0", "提现金额不能低于10元" },
        { "12800.51", "可提现余额不足" }, { "999999999.99", "可提现余额不足" },
    };
    for (const auto& [amount, msg] : refused)
        EXPECT_EQ(apply(amount)["msg"], msg) << amount;
    EXPECT_EQ(call("cash_out/apply_cash_out", { { "apply_amount", "50" } })["msg"], "请选择提现方式");
    EXPECT_EQ(call("cash_out/apply_cash_out", { { "apply_amount", "50" }, { "type", "3" } })["msg"], "请填写支付宝信息");
    EXPECT_EQ(shownBalance(), "12800.50");
    EXPECT_EQ(apply("10.5")["code"], 200);
    EXPECT_EQ(shownBalance(), "12790.00");
}
