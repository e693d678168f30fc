#pragma once

#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <string>

namespace demo {

struct ApiCall;

// The user's own games: the cloud games played, the recently played games and the collection by day,
// from my-games/my-games.json (the same for every user at first). Each entry names a catalogue game
// by "game_id" and has an id of its own, which a deletion names; the reply adds the game's fields.
// Deletions are kept per user; a day whose games are all deleted goes too.
class MyGamesArea : public DemoArea {
public:
    explicit MyGamesArea(DemoServer& server);

    // How many games the user's recently played list and collection hold.
    std::size_t recentlyPlayedCount(const std::string& userId);
    std::size_t collectedCount(const std::string& userId);

private:
    struct UserGames {
        nlohmann::json recentlyPlayed;
        nlohmann::json collection;
    };

    nlohmann::json cloudGames(const ApiCall& call) const;
    nlohmann::json recentlyPlayed(const ApiCall& call, const std::string& userId);
    nlohmann::json collection(const ApiCall& call, const std::string& userId);
    nlohmann::json deleteRecentlyPlayed(const ApiCall& call, const std::string& userId);
    nlohmann::json deleteCollected(const ApiCall& call, const std::string& userId);

    // The entry with the catalogue game's fields under its own; an entry of an unknown game is left out.
    nlohmann::json withGame(const nlohmann::json& entry, const std::string& baseURL) const;
    UserGames& gamesOfLocked(const std::string& userId);

    // Read once; never changed.
    nlohmann::json m_seed;

    std::mutex m_mutex;
    std::map<std::string, UserGames> m_games;
};

} // namespace demo
