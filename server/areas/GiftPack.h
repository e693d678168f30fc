#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace demo {

// One gift pack of the demo operator, as fixtures/gifts.json lists it: its game (an id of the game
// catalogue), its name and texts, its validity in Unix seconds, the VIP level it needs, its picture
// ("{{BASE}}" standing for the server's address) and its pool of activation codes, each of which goes
// to one claim. The first "handed_out" codes of the pool went to players before the demo began.
struct GiftPack {
    std::string giftId;
    std::string gameId;
    std::string name;
    std::string version;
    std::string digest;
    std::string desribe;
    std::string notice;
    std::string competence;
    long long startTime { 0 };
    // 0: the pack never ends.
    long long endTime { 0 };
    std::string vip;
    std::string icon;
    std::vector<std::string> codes;
    // At most the pool's size.
    std::size_t handedOut { 0 };

    // Nothing for an entry without a gift id or a game id.
    static std::optional<GiftPack> fromJson(const nlohmann::json& entry);
    // Whether its validity is over at `now` (Unix seconds).
    bool hasEnded(long long now) const;
    // The code that a user claimed before the demo began (a seeded claim): the same for the same user
    // every time, in the pool's pattern (its prefix, groups of four), and none of the pool's, so that
    // what users held before takes nothing from those who claim now. "" for a pack without a pool.
    std::string seededCodeFor(const std::string& userId) const;
};

} // namespace demo
