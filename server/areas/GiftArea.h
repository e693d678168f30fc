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
// fixture's "seeded_claims" names (some still valid, some ended), claimed before the demo began: each
// with a code of that user's own outside the pool (GiftPack::seededCodeFor), so that new users take
// nothing from the codes left for everyone. Every path that lists, shows or claims packs (here and on a game's detail page)
// reads and changes this one store, through the operations below.
//
// "gift/gift": the packs that have not ended, grouped by game in fixture order, each with the code
// the caller holds ("novice", "" for nobody). "gift/giftdetail": one pack as the app's gift record,
// its validity as dates ("0" for a pack that never ends). "gift/getgift": a claim, for a login only;
// one already made answers its code again. "user/gift": the user's claims that are still valid
// ("received") and those whose pack has ended ("overdue"), newest first. "gift/deleteGift": one ended
// claim by its pack's id, or every ended one with "all"; valid claims are kept.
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
    // The code the user holds of the pack, or the pack's next free code for the user: refused for an
    // unknown pack, one that has not begun or has ended, a user whose VIP level (`userVip`) is below
    // the pack's, or a pack without codes left.
    ClaimOutcome claim(const std::string& userId, const std::string& giftId, long long now, long long userVip = 0);

    // The packs of one game that have not ended at `now`, in fixture order, each as the app's gift
    // record for the user ("" for nobody), its validity in Unix seconds: what a game's page lists.
    nlohmann::json runningPackRecords(const std::string& gameId, const std::string& userId, const std::string& baseURL, long long now);

private:
    enum class Validity { unixSeconds, dates };

    nlohmann::json listPacksByGame(const ApiCall& call);
    nlohmann::json packDetail(const ApiCall& call);
    nlohmann::json claimGift(const ApiCall& call, const std::string& userId);
    nlohmann::json listUserGifts(const ApiCall& call, const std::string& userId);
    nlohmann::json deleteGift(const ApiCall& call, const std::string& userId);

    const GiftPack* findPack(const std::string& giftId) const;
    // The pack as the app's gift record ("gift/giftdetail", "game/getdetailgift").
    nlohmann::json packRecord(const GiftPack& pack, const std::string& userId, const std::string& baseURL, Validity validity);
    // The user of a call that carries a live login, or "" for anyone else.
    std::string callerOf(const ApiCall& call) const;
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
