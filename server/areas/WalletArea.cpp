/*
 * Registers the wallet's API calls and answers them from per-user maps, the game catalogue and
 * data made up from the user id. A withdrawal takes two calls in order: verifyPhoneEmail stores
 * the time of a passed check, then applyCashOut spends that pass, lowers the balance and puts a
 * record at the front of the list that cashOutRecord shows. Coupons are built afresh for each
 * listing, and only the claims and the remaining counts are stored. The maps share one mutex,
 * which is not recursive: public readers and handlers lock it, while withdrawalsOf, balanceCentsOf
 * and couponsOf expect it held.
 */
#include "server/areas/WalletArea.h"

#include "server/DemoCalendar.h"
#include "server/DemoServer.h"
#include "server/areas/AccountArea.h"
#include "server/areas/Money.h"
#include "wallet/IdentityCheckRefusal.h"

#include <array>
#include <ctime>

namespace demo {

namespace {

// Whole yuan without decimals, as the settings name the least amount ("10").
std::string yuanText(long long cents)
{
    // 1000 cents become "10"; an amount with a remainder, such as 1050, goes to Money::text so
    // that the cents are not lost.
    return cents % 100 == 0 ? std::to_string(cents / 100) : Money::text(cents);
}

// A number from the last digits of a user id, so that each account's lists differ a little.
int seedOf(const std::string& userId)
{
    // An id ending in "23" gives 23 % 7 = 2. Ids of one or two characters are used whole, because
    // substr would otherwise start before the text.
    return static_cast<int>(numberOr(userId.size() > 2 ? userId.substr(userId.size() - 2) : userId, 0) % 7);
}

struct CouponKind {
    // Must stay exactly two characters and differ from the other kinds: claimCoupon cuts two
    // characters off a coupon id to get the game id back.
    const char* suffix;
    const char* name;
    // Goes into the reply unchanged, as does limitMoney, where "0" stands for no threshold.
    const char* money;
    const char* limitMoney;
    // Only a limited kind has a count in m_claimsLeft; the others can be claimed by any number of
    // users, once each.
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
        return envelope(kSuccess, "成功", { { "alipay_show", "1" }, { "weixin_show", "1" }, { "limit_money", yuanText(leastWithdrawalCents) },
            { "payment_fee", std::to_string(feePercent) }, { "tx_status", "1" }, { "app_recharge_switch", "1" } });
    });
    // The handlers that capture this use the area's state or its server, so the area has to
    // outlive the routes.
    server.route("user/bind_list", DemoServer::Access::LoggedIn, [this](const ApiCall& call, const std::string& userId) { return bindList(call, userId); });
    server.route("cash_out/apply_cash_out", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return applyCashOut(call, userId); });
    server.route("cash_out/verify_phone_email", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return verifyPhoneEmail(call, userId); });
    server.route("cash_out/cash_out_record", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return cashOutRecord(call, userId); });
    server.route("user/myorder", DemoServer::Access::LoggedIn, [this](const ApiCall& call, const std::string& userId) { return myOrder(call, userId); });
    // Differs from the next route only by an underscore: this one lists a game's coupons, the next
    // one claims one. The user id passed in is ignored, as gameCoupons looks the user up itself
    // and also answers when there is none.
    server.route("game/get_coupon", DemoServer::Access::ForItsUser, [this](const ApiCall& call, const std::string&) { return gameCoupons(call); });
    server.route("game/getcoupon", DemoServer::Access::LoggedIn, [this](const ApiCall& call, const std::string& userId) { return claimCoupon(call, userId); });
    // Takes only the requests whose "code_type" is "pay_password".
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
// password can be sent again with the same code. The login password is guarded as a login's: the
// live login that asks is the account's owner (LoginGuard), whose mistakes slow it down.
nlohmann::json WalletArea::setPayPassword(const ApiCall& call, const std::string& userId)
{
    auto& accounts = server().area<AccountArea>();
    const auto account = accounts.account(userId);
    if (!account)
        return envelope(kFailure, "账户不存在");
    const std::string phone = field(call.fields, "phone");
    const std::string code = field(call.fields, "code");
    // The empty test comes first because an account without a bound phone would otherwise match a
    // request that leaves "phone" out.
    if (account->phone.empty() || phone != account->phone)
        return envelope(kFailure, "验证码错误");
    // The last argument is false here, so the code is tested but stays usable while the passwords
    // are still to be checked.
    if (const auto check = accounts.verification().check(kPayPasswordReg, phone, userId, code, accounts.trierOf(call, userId), false); check != DemoVerification::Check::accepted)
        return envelope(kFailure, DemoVerification::refusal(check));
    const std::string attemptKey = LoginGuard::keyOfUser(userId);
    // Asked before the password is compared, so a caller who is being held back does not learn
    // whether this guess was right.
    if (const auto refusal = accounts.guard().refusal(call, attemptKey))
        return envelope(kFailure, *refusal);
    if (field(call.fields, "old_password") != account->password) {
        accounts.guard().failed(call, attemptKey);
        return envelope(kFailure, "登录密码错误");
    }
    // Reported as soon as the login password matches, so a badly formed payment password below
    // does not count as a failed login.
    accounts.guard().succeeded(call, attemptKey);
    const std::string payPassword = field(call.fields, "pay_password");
    if (!isLettersOrDigits6To15(payPassword))
        return envelope(kFailure, "支付密码为6-15位字母或数字组合");
    // The same check with true uses the code up, now that nothing is left to refuse.
    accounts.verification().check(kPayPasswordReg, phone, userId, code, accounts.trierOf(call, userId), true);
    {
        // Locked only for the store; the calls into the account area above run without this area's
        // lock. An earlier payment password is overwritten.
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
    // The second condition also covers an empty catalogue: the loop then never runs, and the
    // modulo below never divides by zero.
    for (std::size_t i = 0; i < coins.size() && i < games.size(); ++i) {
        // Steps through the catalogue by three from the seed: with ten games and seed 2 the
        // indexes are 2, 5 and 8.
        const auto& game = games[(i * 3 + static_cast<std::size_t>(seed)) % games.size()];
        list.push_back({ { "game_name", game.value("game_name", "") }, { "bind_balance", coins[i] }, { "icon", game.value("icon", "") },
            { "sdk_version", game.value("sdk_version", "") } });
    }
    return envelope(kSuccess, "成功", list);
}

// Makes the twelve records on the first call for a user and returns the stored list afterwards, so
// their dates stay fixed from then on. The reference points into the map, so the caller must keep
// the lock for as long as it uses it. The made-up records do not touch m_balances.
std::vector<WalletArea::Withdrawal>& WalletArea::withdrawalsOf(const std::string& userId)
{
    auto found = m_withdrawals.find(userId);
    if (found != m_withdrawals.end())
        return found->second;
    std::vector<Withdrawal> made;
    const int seed = seedOf(userId);
    const std::time_t now = server().calendarTime();
    for (int i = 0; i < 12; ++i) {
        const bool weChat = (i + seed) % 3 == 1;
        // Newest first, from yesterday back, a few days apart.
        const auto time = DemoCalendar::minuteText(DemoCalendar::dayAt(now, -1 - 4 * i, 10 + i % 10, (i * 7 + seed) % 60));
        // Amounts run from 5000 to 25000 cents: with seed 2 the first record is 5000 * (1 + 2) =
        // 15000 cents by Alipay. The two newest are under review, the other ten paid out.
        made.push_back({ 5000LL * (1 + (i + seed) % 5), time, weChat ? "微信" : "支付宝", i < 2 ? "审核中" : "已打款" });
    }
    return m_withdrawals.emplace(userId, std::move(made)).first->second;
}

// Looks only at whether a pass is stored, not at its age: a lapsed one still counts here, although
// applyCashOut refuses it.
bool WalletArea::holdsIdentityPass(const std::string& userId) const
{
    std::lock_guard lock(m_mutex);
    return m_identityChecks.contains(userId);
}

bool WalletArea::holdsCoupon(const std::string& userId, const std::string& couponId) const
{
    std::lock_guard lock(m_mutex);
    return m_claimed.contains({ userId, couponId });
}

// Not const, because counting may be what first creates the user's records.
std::size_t WalletArea::withdrawalCount(const std::string& userId)
{
    std::lock_guard lock(m_mutex);
    return withdrawalsOf(userId).size();
}

// A user without an entry has the starting balance; no entry is made until a withdrawal is
// accepted.
long long WalletArea::balanceCentsOf(const std::string& userId) const
{
    const auto found = m_balances.find(userId);
    return found == m_balances.end() ? startingBalanceCents : found->second;
}

std::string WalletArea::balanceOf(const std::string& userId) const
{
    std::lock_guard lock(m_mutex);
    return Money::text(balanceCentsOf(userId));
}

// Any amount up to the balance, to the cent, so that "全部提现" of the balance shown is accepted; the
// fee comes out of the amount.
nlohmann::json WalletArea::applyCashOut(const ApiCall& call, const std::string& userId)
{
    const auto now = server().now();
    const std::string type = field(call.fields, "type");
    // Held to the end, so that the checks, the debit and the use of the pass are one step: two
    // requests at once cannot spend the same pass or the same balance.
    std::lock_guard lock(m_mutex);
    const auto check = m_identityChecks.find(userId);
    if (check == m_identityChecks.end())
        return envelope(kFailure, IdentityCheckRefusal::notPassed);
    // A pass exactly ten minutes old has already lapsed. Refusals here and below leave the pass
    // stored, so a mistyped amount can be corrected and sent again within the time.
    if (now - check->second >= identityCheckLasts)
        return envelope(kFailure, IdentityCheckRefusal::lapsed);
    if (type != "3" && type != "4")
        return envelope(kFailure, "请选择提现方式");
    if (type == "3" && (field(call.fields, "account_name").empty() || field(call.fields, "ali_account").empty()))
        return envelope(kFailure, "请填写支付宝信息");
    const auto cents = Money::centsOf(field(call.fields, "apply_amount"));
    if (!cents)
        return envelope(kFailure, "请输入正确的提现金额");
    if (*cents < leastWithdrawalCents)
        return envelope(kFailure, "提现金额不能低于" + yuanText(leastWithdrawalCents) + "元");
    const long long balance = balanceCentsOf(userId);
    if (*cents > balance)
        return envelope(kFailure, "可提现余额不足");
    // The whole amount leaves the balance and the fee is not added: withdrawing 10000 cents from
    // 1280050 leaves 1270050, and the 2 % fee of 200 appears only in the server's note.
    m_balances[userId] = balance - *cents;
    m_identityChecks.erase(check);
    auto& withdrawals = withdrawalsOf(userId);
    // Inserted at the front to keep the list newest first. If this is the user's first use of the
    // records, withdrawalsOf has just made the twelve older ones behind it.
    withdrawals.insert(withdrawals.begin(), { *cents, DemoCalendar::minuteText(server().calendarTime()), type == "4" ? "微信" : "支付宝", "审核中" });
    server().note("withdrawal of " + Money::text(*cents) + " (fee " + Money::text(Money::percentOf(*cents, feePercent)) + ") by user " + userId);
    return envelope(kSuccess, "提现申请已提交，请等待审核");
}

// A code accepted for the account's bound phone or address lets this user withdraw for a while.
nlohmann::json WalletArea::verifyPhoneEmail(const ApiCall& call, const std::string& userId)
{
    auto& accounts = server().area<AccountArea>();
    const auto account = accounts.account(userId);
    if (!account)
        return envelope(kFailure, "账户不存在");
    // Any other value, or none, means the e-mail address.
    const bool byPhone = field(call.fields, "verif_type") == "verify_phone";
    // The target comes from the account, not from the request, so a code sent to some other phone
    // or address cannot pass.
    const std::string& target = byPhone ? account->phone : account->email;
    if (target.empty())
        return envelope(kFailure, byPhone ? "您还未绑定手机号" : "您还未绑定邮箱");
    const auto check = accounts.verification().check(byPhone ? kWithdrawPhoneReg : kWithdrawEmailReg, target, userId, field(call.fields, "code"), accounts.trierOf(call, userId), true);
    if (check != DemoVerification::Check::accepted)
        return envelope(kFailure, DemoVerification::refusal(check));
    std::lock_guard lock(m_mutex);
    // Passing again overwrites the time and starts the ten minutes anew; a user never holds more
    // than one pass.
    m_identityChecks[userId] = server().now();
    return envelope(kSuccess, "验证成功");
}

nlohmann::json WalletArea::cashOutRecord(const ApiCall& call, const std::string& userId)
{
    std::lock_guard lock(m_mutex);
    long long paidOut = 0;
    auto list = nlohmann::json::array();
    for (const auto& withdrawal : withdrawalsOf(userId)) {
        // The sum covers the whole list, not just the page returned. New withdrawals are stored as
        // under review and so add nothing. The ten made-up paid records hold each of the five
        // amounts twice, which gives 150000 cents for any seed from 0 to 6.
        if (withdrawal.status == "已打款")
            paidOut += withdrawal.cents;
        list.push_back({ { "apply_amount", Money::text(withdrawal.cents) }, { "create_time", withdrawal.time }, { "type", withdrawal.type },
            { "status", withdrawal.status } });
    }
    return envelope(kSuccess, "成功", { { "total_success", Money::text(paidOut) }, { "list", pageOf(list, call.fields) } });
}

// Builds the bills on each request and stores nothing, so no lock is needed and the dates move
// along with the calendar.
nlohmann::json WalletArea::myOrder(const ApiCall& call, const std::string& userId)
{
    static constexpr std::array<long long, 5> amounts { 600, 3000, 6800, 12800, 32800 };
    static constexpr std::array<const char*, 3> ways { "支付宝", "微信", "平台币" };
    const auto games = server().games().all(call.baseURL);
    const int seed = seedOf(userId);
    auto payments = nlohmann::json::array();
    long long total = 0;
    const std::time_t now = server().calendarTime();
    for (int i = 0; i < 25; ++i) {
        // With an empty catalogue an empty object stands in, which avoids a modulo by zero and
        // leaves the game's fields as empty texts.
        const auto& game = games.empty() ? nlohmann::json::object() : games[static_cast<std::size_t>(i + seed) % games.size()];
        const long long cents = amounts[static_cast<std::size_t>(i + seed) % amounts.size()];
        // Summed over all twenty-five bills before paging. Each of the five amounts occurs five
        // times, so the total is 5 * 56000 = 280000 cents, and the seed only shifts the order.
        total += cents;
        // Newest first, from yesterday back, a payment every other day.
        const auto time = DemoCalendar::minuteText(DemoCalendar::dayAt(now, -1 - 2 * i, 9 + i % 12, (i * 13) % 60));
        payments.push_back({ { "game_name", game.value("game_name", "") }, { "pay_amount", Money::text(cents) }, { "pay_way", ways[static_cast<std::size_t>(i) % ways.size()] },
            { "pay_time", time }, { "sdk_version", game.value("sdk_version", "") } });
    }
    return envelope(kSuccess, "成功", { { "data", pageOf(payments, call.fields) }, { "total", Money::text(total) } });
}

nlohmann::json WalletArea::couponsOf(const std::string& gameId, const std::string& userId) const
{
    auto coupons = nlohmann::json::array();
    // The base address is left empty because only the game's name is used.
    const auto game = server().games().find(gameId, "");
    if (!game.is_object())
        return coupons;
    // Handed out since a fortnight ago, good for two months more.
    const std::time_t now = server().calendarTime();
    const auto validFrom = DemoCalendar::dottedDayText(DemoCalendar::dayAt(now, -14, 0, 0));
    const auto validUntil = DemoCalendar::dottedDayText(DemoCalendar::dayAt(now, 60, 0, 0));
    for (const auto& kind : couponKinds) {
        // Game "12" gets the ids "1201" to "1204".
        const std::string id = gameId + kind.suffix;
        std::string left = "0";
        if (kind.limited) {
            const auto found = m_claimsLeft.find(id);
            // No entry means that nobody has claimed this coupon yet, so the full count of three
            // is shown; the lookup does not create one.
            left = std::to_string(found == m_claimsLeft.end() ? limitedCouponClaims : found->second);
        }
        coupons.push_back({ { "id", id }, { "game_id", gameId }, { "coupon_name", kind.name }, { "money", kind.money },
            { "limit_money", kind.limitMoney }, { "limit_num", left }, { "limit", "1" }, { "type", "1" },
            { "mold", kind.allGames ? "0" : "1" }, { "coupon_game", kind.allGames ? "" : game.value("game_name", "") },
            { "start_time", validFrom }, { "end_time", validUntil },
            { "receive_status", m_claimed.contains({ userId, id }) ? "1" : "0" } });
    }
    return coupons;
}

nlohmann::json WalletArea::gameCoupons(const ApiCall& call)
{
    // Without a login the user id is "", and the coupons are listed all the same.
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
        // The size test keeps the subtraction from wrapping and requires a game id before the
        // ending: "1203" is split into game "12" and ending "03". The endings differ, so at most
        // one kind matches.
        if (couponId.size() > 2 && couponId.ends_with(each.suffix) && server().games().find(couponId.substr(0, couponId.size() - 2), "").is_object())
            kind = &each;
    }
    if (!kind)
        return envelope(kFailure, "代金券不存在");
    // Tested before the count is touched, so a repeated claim does not use up one of the limited
    // coupons.
    if (m_claimed.contains({ userId, couponId }))
        return envelope(kFailure, "您已领取过该代金券");
    if (kind->limited) {
        // Starts the count at three on the first claim and keeps an existing one. The key is the
        // coupon id alone, so all users draw on the same three: the first claim leaves 2, and the
        // fourth user is refused.
        auto [left, added] = m_claimsLeft.try_emplace(couponId, limitedCouponClaims);
        if (left->second <= 0)
            return envelope(kFailure, "代金券已领完");
        --left->second;
    }
    m_claimed.insert({ userId, couponId });
    return envelope(kSuccess, "领取成功");
}

} // namespace demo
