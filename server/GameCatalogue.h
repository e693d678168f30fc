#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace demo {

// The demo operator's games, one record each in fixtures/games.json: what every area that lists or
// shows a game starts from (the feed, the lists, the detail page, the search, gifts, my games), so
// that a game found anywhere opens the same detail page. A record carries the list fields the app
// reads ("game_id", "game_name", "icon", "sdk_version" ("2" native, "3" H5), "game_type_name",
// "tag_name", "features", "game_size", "dow_num", "down_status", "screen_type", "fullscreen",
// "score"); "color" is the icon's tint for the artwork tool. An area adds what its own replies need
// from fixtures of its own, keyed by game id.
class GameCatalogue {
public:
    // An empty catalogue when the file is missing or broken.
    explicit GameCatalogue(const std::filesystem::path& fixtures);

    // Every game, in catalogue order, with "{{BASE}}" made `baseURL`.
    nlohmann::json all(const std::string& baseURL) const;
    // One game, or null when no game has that id.
    nlohmann::json find(const std::string& gameId, const std::string& baseURL) const;

private:
    nlohmann::json m_games;
};

} // namespace demo
