#pragma once

#include "server/areas/DemoArea.h"
#include "server/areas/GiftPack.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace demo {

struct ApiCall;

// A pack a user holds, with the code the user got.
struct GiftClaim {
    std::string giftId;
    std::string code;
};

// Gift packs: the packs of fixtures/gifts.json by game, and the users' claims, each with a code of
// its pack's pool, kept in memory under this area's lock. Every user starts with the packs that the
// fixture's "seeded_claims" names (some still valid, some ended), claimed when the user's gifts are
// first looked at. The lists of packs by game, a pack's detail and claiming read and change the same
// store, through the operations below.
//
// "user/gift": the user's claims that are still valid ("received") and those whose pack has ended
// ("overdue"), newest first. "gift/deleteGift": one ended claim by its pack's id, or every ended one
// with "all"; valid claims are kept.
class GiftArea : public DemoArea {
public:
    explicit GiftArea(DemoServer& server);

    std::optional<GiftPack> pack(const std::string& giftId) const;
    // The packs of one game, in fixture order.
    std::vector<GiftPack> packsOfGame(const std::string& gameId) const;
    // How many of the pack's codes nobody has got yet.
    std::size_t remainingCodes(const std::string& giftId) const;

    // The user's claims, newest first.
    std::vector<GiftClaim> claimsOf(const std::string& userId);
    // What the user holds of the pack, if anything.
    std::optional<GiftClaim> claimOf(const std::string& userId, const std::string& giftId);

    struct ClaimOutcome {
        std::optional<GiftClaim> claim;
        // Why there is no claim, as the app shows it.
        std::string refusal;
    };
    // Gives the user the pack's next free code: refused for an unknown pack, one that has not begun or
    // has ended, one without codes left, or one the user holds already.
    ClaimOutcome claim(const std::string& userId, const std::string& giftId, long long now);

private:
    nlohmann::json listUserGifts(const ApiCall& call, const std::string& userId);
    nlohmann::json deleteGift(const ApiCall& call, const std::string& userId);

    const GiftPack* findPack(const std::string& giftId) const;
    // Under the lock: seeds the user's claims on first sight.
    std::vector<GiftClaim>& claimsLocked(const std::string& userId);
    // Under the lock: the pack's next free code, taken.
    std::optional<std::string> takeCodeLocked(const GiftPack& pack);

    // Read once; never changed.
    std::vector<GiftPack> m_packs;
    std::vector<std::string> m_seededClaims;

    mutable std::mutex m_mutex;
    // The user's claims in the order made.
    std::map<std::string, std::vector<GiftClaim>> m_claimsByUser;
    // How many codes of each pack are taken: its next free code is at that index.
    std::map<std::string, std::size_t> m_codesTaken;
};

} // namespace demo
