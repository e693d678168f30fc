#pragma once

#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace demo {

struct ApiCall;

// The wallet: withdrawal records, game bills, a game's coupons and their claims. Every account has
// twelve withdrawals (Alipay and WeChat, some still under review) and twenty-five game payments,
// made up from its user id when first asked; every catalogue game offers four coupons (no threshold,
// a threshold, a limited count, all games), whose claims are kept per user while the server runs.
class WalletArea : public DemoArea {
public:
    explicit WalletArea(DemoServer& server);

    // A game's coupon ids end in these; the limited one can be claimed this often in all.
    static constexpr int limitedCouponClaims = 3;

private:
    nlohmann::json cashOutRecord(const ApiCall& call, const std::string& userId);
    nlohmann::json myOrder(const ApiCall& call, const std::string& userId);
    nlohmann::json gameCoupons(const ApiCall& call);
    nlohmann::json claimCoupon(const ApiCall& call, const std::string& userId);

    // The game's four coupons as the list shows them to `userId` ("" for nobody logged in); an
    // empty list for a game not in the catalogue. Under m_mutex.
    nlohmann::json couponsOf(const std::string& gameId, const std::string& userId) const;
    // Under m_mutex.
    nlohmann::json& recordsOf(const std::string& userId);

    mutable std::mutex m_mutex;
    std::map<std::string, nlohmann::json> m_records;
    std::set<std::pair<std::string, std::string>> m_claimed; // user id, coupon id
    std::map<std::string, int> m_claimsLeft;                  // coupon id, for the limited ones
};

} // namespace demo
