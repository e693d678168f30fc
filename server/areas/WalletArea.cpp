#include "server/areas/WalletArea.h"

#include "server/DemoServer.h"
#include "server/areas/AccountArea.h"

#include <ctime>
#include <regex>

#include <array>
#include <cstdio>

namespace demo {

namespace {

std::string money(double amount)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

// A number from the last digits of a user id, so that each account's lists differ a little.
int seedOf(const std::string& userId)
{
    return static_cast<int>(numberOr(userId.size() > 2 ? userId.substr(userId.size() - 2) : userId, 0) % 7);
}

struct CouponKind {
    const char* suffix;
    const char* name;
    const char* money;
    const char* limitMoney;
    bool limited;
    bool allGames;
};

constexpr std::array<CouponKind, 4> couponKinds { {
    { "01", "新手代金券", "5", "0", false, false },
    { "02", "满减代金券", "20", "100", false, false },
    { "03", "限量代金券", "50", "300", true, false },
    { "04", "通用代金券", "10", "50", false, true },
} };

} // namespace

WalletArea::WalletArea(DemoServer& server)
    : DemoArea(server)
{
    server.route("cash_out/get_cash_out_set", DemoServer::Access::LoggedIn, [](const ApiCall&, const std::string&) {
        return envelope(kSuccess, "成功", { { "alipay_show", "1" }, { "weixin_show", "1" }, { "limit_money", "10" }, { "payment_fee", "2" },
            { "tx_status", "1" }, { "app_recharge_switch", "1" } });
    });
    server.route("user/bind_list", DemoServer::Access::LoggedIn, [this](const ApiCall& call, const std::string& userId) { return bindList(call, userId); });
    server.route("cash_out/apply_cash_out", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return applyCashOut(call, userId); });
    server.route("cash_out/verify_phone_email", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return verifyPhoneEmail(call, userId); });
    server.route("cash_out/cash_out_record", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return cashOutRecord(call, userId); });
    server.route("user/myorder", DemoServer::Access::LoggedIn, [this](const ApiCall& call, const std::string& userId) { return myOrder(call, userId); });
    server.route("game/get_coupon", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) { return gameCoupons(call); });
    server.route("game/getcoupon", DemoServer::Access::LoggedIn, [this](const ApiCall& call, const std::string& userId) { return claimCoupon(call, userId); });
    server.route("user/user_update_data", "code_type", "pay_password", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return setPayPassword(call, userId); });
}

std::optional<std::string> WalletArea::payPasswordOf(const std::string& userId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_payPasswords.find(userId);
    return found == m_payPasswords.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// The code proves the bound phone and is used up only by an accepted change, so a mistyped
// password can be sent again with the same code.
nlohmann::json WalletArea::setPayPassword(const ApiCall& call, const std::string& userId)
{
    auto& accounts = server().area<AccountArea>();
    const auto account = accounts.account(userId);
    if (!account)
        return envelope(kFailure, "账户不存在");
    const std::string phone = field(call.fields, "phone");
    const std::string code = field(call.fields, "code");
    if (account->phone.empty() || phone != account->phone || !accounts.verification().checkCode(kPayPasswordReg, phone, code, false))
        return envelope(kFailure, "验证码错误");
    if (field(call.fields, "old_password") != account->password)
        return envelope(kFailure, "登录密码错误");
    const std::string payPassword = field(call.fields, "pay_password");
    if (!isLettersOrDigits6To15(payPassword))
        return envelope(kFailure, "支付密码为6-15位字母或数字组合");
    accounts.verification().checkCode(kPayPasswordReg, phone, code, true);
    {
        std::lock_guard lock(m_mutex);
        m_payPasswords[userId] = payPassword;
    }
    server().note("payment password set for user " + userId);
    return envelope(kSuccess, "设置成功");
}

nlohmann::json WalletArea::bindList(const ApiCall& call, const std::string& userId) const
{
    static constexpr std::array<const char*, 3> coins { "36.00", "120.50", "8.00" };
    const auto games = server().games().all(call.baseURL);
    const int seed = seedOf(userId);
    auto list = nlohmann::json::array();
    for (std::size_t i = 0; i < coins.size() && i < games.size(); ++i) {
        const auto& game = games[(i * 3 + static_cast<std::size_t>(seed)) % games.size()];
        list.push_back({ { "game_name", game.value("game_name", "") }, { "bind_balance", coins[i] }, { "icon", game.value("icon", "") },
            { "sdk_version", game.value("sdk_version", "") } });
    }
    return envelope(kSuccess, "成功", list);
}

nlohmann::json& WalletArea::recordsOf(const std::string& userId)
{
    auto found = m_records.find(userId);
    if (found != m_records.end())
        return found->second;
    auto records = nlohmann::json::array();
    const int seed = seedOf(userId);
    for (int i = 0; i < 12; ++i) {
        const bool weChat = (i + seed) % 3 == 1;
        char time[32];
        std::snprintf(time, sizeof time, "2026-%02d-%02d 1%d:%02d", 11 - i / 6, 28 - (i % 6) * 4, i % 10, (i * 7 + seed) % 60);
        records.push_back({ { "apply_amount", money(50.0 * (1 + (i + seed) % 5)) }, { "create_time", time },
            { "type", weChat ? "微信" : "支付宝" }, { "status", i < 2 ? "审核中" : "已打款" } });
    }
    return m_records.emplace(userId, std::move(records)).first->second;
}

std::string WalletArea::balanceOf(const std::string& userId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_balances.find(userId);
    return found == m_balances.end() ? startingBalance : money(found->second);
}

nlohmann::json WalletArea::applyCashOut(const ApiCall& call, const std::string& userId)
{
    const std::string amountText = field(call.fields, "apply_amount");
    const std::string type = field(call.fields, "type");
    if (type != "3" && type != "4")
        return envelope(kFailure, "请选择提现方式");
    if (type == "3" && (field(call.fields, "account_name").empty() || field(call.fields, "ali_account").empty()))
        return envelope(kFailure, "请填写支付宝信息");
    static const std::regex amountForm(R"(\d{1,9}(\.\d{1,2})?)");
    if (!std::regex_match(amountText, amountForm))
        return envelope(kFailure, "请输入正确的提现金额");
    const double amount = std::stod(amountText);
    std::lock_guard lock(m_mutex);
    auto [balance, added] = m_balances.try_emplace(userId, std::stod(startingBalance));
    if (amount < leastWithdrawal)
        return envelope(kFailure, "提现金额不能低于10元");
    if (amount > balance->second)
        return envelope(kFailure, "可提现余额不足");
    balance->second -= amount;
    char time[32];
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(time, sizeof time, "%Y-%m-%d %H:%M", &local);
    auto& records = recordsOf(userId);
    records.insert(records.begin(), nlohmann::json { { "apply_amount", money(amount) }, { "create_time", time },
        { "type", type == "4" ? "微信" : "支付宝" }, { "status", "审核中" } });
    return envelope(kSuccess, "提现申请已提交，请等待审核");
}

nlohmann::json WalletArea::verifyPhoneEmail(const ApiCall& call, const std::string& userId)
{
    auto& accounts = server().area<AccountArea>();
    const auto account = accounts.account(userId);
    if (!account)
        return envelope(kFailure, "账户不存在");
    const bool byPhone = field(call.fields, "verif_type") == "verify_phone";
    const std::string& target = byPhone ? account->phone : account->email;
    if (target.empty())
        return envelope(kFailure, byPhone ? "您还未绑定手机号" : "您还未绑定邮箱");
    if (!accounts.verification().checkCode(byPhone ? kWithdrawPhoneReg : kWithdrawEmailReg, target, field(call.fields, "code"), true))
        return envelope(kFailure, "验证码错误");
    return envelope(kSuccess, "验证成功");
}

nlohmann::json WalletArea::cashOutRecord(const ApiCall& call, const std::string& userId)
{
    std::lock_guard lock(m_mutex);
    const auto& records = recordsOf(userId);
    double paidOut = 0;
    for (const auto& record : records) {
        if (record.value("status", "") == "已打款")
            paidOut += std::stod(record.value("apply_amount", "0"));
    }
    return envelope(kSuccess, "成功", { { "total_success", money(paidOut) }, { "list", pageOf(records, call.fields) } });
}

nlohmann::json WalletArea::myOrder(const ApiCall& call, const std::string& userId)
{
    static constexpr std::array<double, 5> amounts { 6, 30, 68, 128, 328 };
    static constexpr std::array<const char*, 3> ways { "支付宝", "微信", "平台币" };
    const auto games = server().games().all(call.baseURL);
    const int seed = seedOf(userId);
    auto payments = nlohmann::json::array();
    double total = 0;
    for (int i = 0; i < 25; ++i) {
        const auto& game = games.empty() ? nlohmann::json::object() : games[static_cast<std::size_t>(i + seed) % games.size()];
        const double amount = amounts[static_cast<std::size_t>(i + seed) % amounts.size()];
        total += amount;
        char time[32];
        std::snprintf(time, sizeof time, "2026-%02d-%02d %02d:%02d", 12 - i / 10, 28 - (i % 10) * 2, 9 + i % 12, (i * 13) % 60);
        payments.push_back({ { "game_name", game.value("game_name", "") }, { "pay_amount", money(amount) }, { "pay_way", ways[static_cast<std::size_t>(i) % ways.size()] },
            { "pay_time", time }, { "sdk_version", game.value("sdk_version", "") } });
    }
    return envelope(kSuccess, "成功", { { "data", pageOf(payments, call.fields) }, { "total", money(total) } });
}

nlohmann::json WalletArea::couponsOf(const std::string& gameId, const std::string& userId) const
{
    auto coupons = nlohmann::json::array();
    const auto game = server().games().find(gameId, "");
    if (!game.is_object())
        return coupons;
    for (const auto& kind : couponKinds) {
        const std::string id = gameId + kind.suffix;
        std::string left = "0";
        if (kind.limited) {
            const auto found = m_claimsLeft.find(id);
            left = std::to_string(found == m_claimsLeft.end() ? limitedCouponClaims : found->second);
        }
        coupons.push_back({ { "id", id }, { "game_id", gameId }, { "coupon_name", kind.name }, { "money", kind.money },
            { "limit_money", kind.limitMoney }, { "limit_num", left }, { "limit", "1" }, { "type", "1" },
            { "mold", kind.allGames ? "0" : "1" }, { "coupon_game", kind.allGames ? "" : game.value("game_name", "") },
            { "start_time", "2026.12.01" }, { "end_time", "2027.01.31" },
            { "receive_status", m_claimed.contains({ userId, id }) ? "1" : "0" } });
    }
    return coupons;
}

nlohmann::json WalletArea::gameCoupons(const ApiCall& call)
{
    const std::string userId = server().loggedInUser(call.fields).value_or("");
    std::lock_guard lock(m_mutex);
    return envelope(kSuccess, "成功", couponsOf(field(call.fields, "game_id"), userId));
}

nlohmann::json WalletArea::claimCoupon(const ApiCall& call, const std::string& userId)
{
    const std::string couponId = field(call.fields, "coupon_id");
    std::lock_guard lock(m_mutex);
    // A coupon id is its game's id and one of the four endings.
    const CouponKind* kind = nullptr;
    for (const auto& each : couponKinds) {
        if (couponId.size() > 2 && couponId.ends_with(each.suffix) && server().games().find(couponId.substr(0, couponId.size() - 2), "").is_object())
            kind = &each;
    }
    if (!kind)
        return envelope(kFailure, "代金券不存在");
    if (m_claimed.contains({ userId, couponId }))
        return envelope(kFailure, "您已领取过该代金券");
    if (kind->limited) {
        auto [left, added] = m_claimsLeft.try_emplace(couponId, limitedCouponClaims);
        if (left->second <= 0)
            return envelope(kFailure, "代金券已领完");
        --left->second;
    }
    m_claimed.insert({ userId, couponId });
    return envelope(kSuccess, "领取成功");
}

} // namespace demo
