#pragma once

#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

namespace demo {

struct ApiCall;

// The four rankings of rankings/rankings.json ("1" hot, "2" new, "3" recommended, "4" downloads or
// players), each an order of catalogue games.
//
// "game/rank_list": a page ("page" from 1, "limit") of the ranking "type", each entry the game's list
// fields with the ranking's own "id" (the game's id, by which the app opens its detail page).
class RankingArea : public DemoArea {
public:
    explicit RankingArea(DemoServer& server);

private:
    nlohmann::json listRanking(const ApiCall& call) const;

    // Read once; never changed.
    nlohmann::json m_rankings;
};

} // namespace demo
