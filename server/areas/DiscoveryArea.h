#pragma once

#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <string>

namespace demo {

struct ApiCall;

// The game tab's discount list, categories and search, from fixtures under discovery/ and the game
// catalogue:
// - "game/discount_game": the offers of discovery/discounts.json, each with its game's card fields;
// - "game/category_list": the categories of discovery/categories.json (without their games);
// - "game/category_game_list": a category's games ("0": the whole catalogue) page by page;
// - "game/gethotlists": the first "limit" games of the hot order;
// - "game/search": the catalogue games, gift packs and feed articles whose names hold the keyword.
class DiscoveryArea : public DemoArea {
public:
    explicit DiscoveryArea(DemoServer& server);

    nlohmann::json discounts(const std::string& baseURL) const;
    nlohmann::json categories() const;
    // Every game of the category in order; empty for an unknown one.
    nlohmann::json categoryGames(const std::string& categoryId, const std::string& baseURL) const;
    nlohmann::json hotList(long limit, const std::string& baseURL) const;
    nlohmann::json search(const std::string& keyword, const std::string& baseURL) const;

private:
    nlohmann::json fixtureFile(const char* name) const;
    // A catalogue game as the lists give it; null when the catalogue does not know it.
    nlohmann::json listedGame(const std::string& gameId, const std::string& baseURL) const;
};

} // namespace demo
