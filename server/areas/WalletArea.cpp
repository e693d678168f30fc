#include "server/areas/WalletArea.h"

#include "server/DemoServer.h"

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
    server.route("cash_out/cash_out_record", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return cashOutRecord(call, userId); });
    server.route("user/myorder", DemoServer::Access::LoggedIn, [this](const ApiCall& call, const std::string& userId) { return myOrder(call, userId); });
    server.route("game/get_coupon", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) { return gameCoupons(call); });
    server.route("game/getcoupon", DemoServer::Access::LoggedIn, [this](const ApiCall& call, const std::string& userId) { return claimCoupon(call, userId); });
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
