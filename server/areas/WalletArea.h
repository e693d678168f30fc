#pragma once

#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace demo {

struct ApiCall;

// The wallet: withdrawal settings, coins bound to games, withdrawal records, game bills, a game's
// coupons and their claims; withdrawals lower the account's balance and are listed as under review.
// Money is kept in whole cents. Both withdrawal methods are offered (fee 2 %, taken from the amount;
// least 10) and every account has coins bound to three games. A withdrawal needs the identity check
// ("cash_out/verify_phone_email") passed by the same user within the last ten minutes; an accepted
// withdrawal uses the pass up. Every account has twelve withdrawals (Alipay and WeChat, some still
// under review) and twenty-five game payments, made up from its user id when first asked; every
// catalogue game offers four coupons (no threshold, a threshold, a limited count, all games), whose
// claims are kept per user while the server runs. The payment password ("user/user_update_data" of
// the kind "pay_password") is set with the code sent to the account's bound phone and its login
// password, and kept per account while the server runs.
class WalletArea : public DemoArea {
public:
    explicit WalletArea(DemoServer& server);

    // What a withdrawal's code requests carry as "reg": an SMS to the bound phone, an e-mail to the
    // bound address.
    static constexpr char kWithdrawPhoneReg[] = "7";
    static constexpr char kWithdrawEmailReg[] = "5";
    // What the payment password's SMS request carries as "reg": a code to the bound phone.
    static constexpr char kPayPasswordReg[] = "6";
    static constexpr long long startingBalanceCents = 1280050;
    static constexpr long long leastWithdrawalCents = 1000;
    static constexpr long long feePercent = 2;
    // How long a passed identity check lets the user withdraw.
    static constexpr std::chrono::minutes identityCheckLasts { 10 };

    // The account's platform coins as the user record shows them: the starting balance less what its
    // withdrawals took.
    std::string balanceOf(const std::string& userId) const;
    // Whether the user holds a passed identity check that no withdrawal has used yet.
    bool holdsIdentityPass(const std::string& userId) const;
    // Whether the user has claimed the coupon.
    bool holdsCoupon(const std::string& userId, const std::string& couponId) const;
    // How many withdrawal applications the user's records list.
    std::size_t withdrawalCount(const std::string& userId);

    // The account's payment password, once one was set.
    std::optional<std::string> payPasswordOf(const std::string& userId) const;

    // A game's coupon ids end in these; the limited one can be claimed this often in all.
    static constexpr int limitedCouponClaims = 3;

private:
    nlohmann::json applyCashOut(const ApiCall& call, const std::string& userId);
    nlohmann::json verifyPhoneEmail(const ApiCall& call, const std::string& userId);
    nlohmann::json bindList(const ApiCall& call, const std::string& userId) const;
    nlohmann::json cashOutRecord(const ApiCall& call, const std::string& userId);
    nlohmann::json myOrder(const ApiCall& call, const std::string& userId);
    nlohmann::json gameCoupons(const ApiCall& call);
    nlohmann::json claimCoupon(const ApiCall& call, const std::string& userId);
    nlohmann::json setPayPassword(const ApiCall& call, const std::string& userId);

    struct Withdrawal {
        long long cents { 0 };
        std::string time;
        std::string type;
        std::string status;
    };

    // The game's four coupons as the list shows them to `userId` ("" for nobody logged in); an
    // empty list for a game not in the catalogue. Under m_mutex.
    nlohmann::json couponsOf(const std::string& gameId, const std::string& userId) const;
    // Newest first. Under m_mutex.
    std::vector<Withdrawal>& withdrawalsOf(const std::string& userId);
    // Under m_mutex.
    long long balanceCentsOf(const std::string& userId) const;

    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<Withdrawal>> m_withdrawals;
    std::set<std::pair<std::string, std::string>> m_claimed; // user id, coupon id
    std::map<std::string, int> m_claimsLeft;                   // coupon id, for the limited ones
    std::map<std::string, long long> m_balances;               // user id, cents
    std::map<std::string, std::string> m_payPasswords;         // user id, payment password
    // When each user last passed the identity check, until a withdrawal uses it.
    std::map<std::string, std::chrono::steady_clock::time_point> m_identityChecks;
};

} // namespace demo
