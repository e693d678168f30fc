/*
 * Serves game rankings by name, a page at a time. The fixture, read once, holds only game ids in
 * ranked order; the games' fields are fetched from the catalogue at each request, so the two can't
 * drift apart.
 */
#include "server/areas/RankingArea.h"

#include "server/DemoServer.h"

namespace demo {

namespace {

// An unreadable file or one without a "rankings" object gives an empty object, and every type is
// then answered as unknown.
nlohmann::json rankingFixture(const std::filesystem::path& fixtures)
{
    const auto parsed = nlohmann::json::parse(readFile(fixtures / "rankings" / "rankings.json"), nullptr, false);
    if (!parsed.is_object() || !parsed.contains("rankings") || !parsed["rankings"].is_object())
        return nlohmann::json::object();
    return parsed["rankings"];
}

} // namespace

RankingArea::RankingArea(DemoServer& server)
    : DemoArea(server)
    , m_rankings(rankingFixture(server.fixturesFolder()))
{
    server.route("game/rank_list", DemoServer::Access::Anyone,
        [this](const ApiCall& call, const std::string&) { return listRanking(call); });
}

nlohmann::json RankingArea::listRanking(const ApiCall& call) const
{
    // The request's "type" is itself the key, so a ranking added to the fixture needs no code
    // here.
    const auto ranking = m_rankings.find(field(call.fields, "type"));
    if (ranking == m_rankings.end() || !ranking->is_array())
        return envelope(kFailure, "榜单不存在", nlohmann::json::array());
    auto games = nlohmann::json::array();
    for (const auto& gameId : *ranking) {
        if (!gameId.is_string())
            continue;
        auto game = server().games().find(gameId.get<std::string>(), call.baseURL);
        if (!game.is_object())
            continue;
        // Changes this reply's own `game`: "color" goes, and the id and name are repeated under
        // further keys.
        game.erase("color");
        game["id"] = game.value("game_id", "");
        game["relation_game_id"] = game["id"];
        game["relation_game_name"] = game.value("game_name", "");
        games.push_back(std::move(game));
    }
    return envelope(kSuccess, "成功", pageOf(games, call.fields));
}

} // namespace demo
