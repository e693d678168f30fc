#pragma once

#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace demo {

struct ApiCall;

// The wallet: withdrawal settings, coins bound to games, withdrawal records, game bills, a game's
// coupons and their claims; withdrawals lower the account's balance and are listed as under review.
// Both withdrawal methods are offered (fee 2 %, least 10) and every
// account has coins bound to three games. Every account has
// twelve withdrawals (Alipay and WeChat, some still under review) and twenty-five game payments,
// made up from its user id when first asked; every catalogue game offers four coupons (no threshold,
// a threshold, a limited count, all games), whose claims are kept per user while the server runs.
// The payment password ("user/user_update_data" of the kind "pay_password") is set with the code
// sent to the account's bound phone and its login password, and kept per account while the server
// runs.
class WalletArea : public DemoArea {
public:
    explicit WalletArea(DemoServer& server);

    // What a withdrawal's code requests carry as "reg": an SMS to the bound phone, an e-mail to the
    // bound address.
    static constexpr char kWithdrawPhoneReg[] = "7";
    static constexpr char kWithdrawEmailReg[] = "5";
    // What the payment password's SMS request carries as "reg": a code to the bound phone.
    static constexpr char kPayPasswordReg[] = "6";
    static constexpr char startingBalance[] = "12800.50";
    static constexpr double leastWithdrawal = 10;

    // The account's platform coins: the starting balance less what its withdrawals took.
    std::string balanceOf(const std::string& userId) const;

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

    // The game's four coupons as the list shows them to `userId` ("" for nobody logged in); an
    // empty list for a game not in the catalogue. Under m_mutex.
    nlohmann::json couponsOf(const std::string& gameId, const std::string& userId) const;
    // Under m_mutex.
    nlohmann::json& recordsOf(const std::string& userId);

    mutable std::mutex m_mutex;
    std::map<std::string, nlohmann::json> m_records;
    std::set<std::pair<std::string, std::string>> m_claimed; // user id, coupon id
    std::map<std::string, int> m_claimsLeft;
    std::map<std::string, double> m_balances;                  // coupon id, for the limited ones
    std::map<std::string, std::string> m_payPasswords;         // user id, payment password
};

} // namespace demo
