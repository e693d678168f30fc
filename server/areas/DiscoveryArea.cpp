/*
 * Answers the game tab's browsing calls by joining the ids named in fixtures with the catalogue's
 * records. The constructor registers handlers that read the call's fields, hand them to const
 * methods that build the lists, and wrap the result in an envelope. The fixtures are read again on
 * each call, so an edit to them shows at the next request. Games pass through one lookup that
 * gives them a common shape, and ids from a fixture that the catalogue lacks are dropped. The
 * search also draws on the gift and feed areas, so its results follow what those two serve.
 */
#include "server/areas/DiscoveryArea.h"

#include "server/DemoReplies.h"
#include "server/DemoServer.h"
#include "server/areas/FeedArea.h"
#include "server/areas/GiftArea.h"

#include <ctime>
#include <set>

namespace demo {

namespace {

// A value that is not a string never matches, so a missing title may arrive here as null. An empty
// keyword would match every string; the caller has to rule it out first.
bool holds(const nlohmann::json& value, const std::string& keyword)
{
    return value.is_string() && value.get<std::string>().find(keyword) != std::string::npos;
}

} // namespace

DiscoveryArea::DiscoveryArea(DemoServer& server)
    : DemoArea(server)
{
    server.route("game/discount_game", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) {
        return envelope(kSuccess, "成功", discounts(call.baseURL));
    });
    server.route("game/category_list", DemoServer::Access::Anyone, [this](const ApiCall&, const std::string&) {
        return envelope(kSuccess, "成功", categories());
    });
    server.route("game/category_game_list", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) {
        // The whole category is built first and only then cut to the page that the call's fields
        // ask for.
        return envelope(kSuccess, "成功", pageOf(categoryGames(field(call.fields, "category_id"), call.baseURL), call.fields));
    });
    server.route("game/gethotlists", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) {
        return envelope(kSuccess, "成功", hotList(boundedNumberOr(field(call.fields, "limit"), 1, 100, 7), call.baseURL));
    });
    server.route("game/search", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) {
        return envelope(kSuccess, "成功", search(field(call.fields, "keyword"), call.baseURL));
    });
}

nlohmann::json DiscoveryArea::fixtureFile(const char* name) const
{
    // With exceptions off, a failed parse gives a discarded value, which is no object. A broken
    // file thus counts as {}, and the callers' value() defaults turn it into empty lists.
    auto parsed = nlohmann::json::parse(readFile(server().fixturesFolder() / "discovery" / name), nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

// Works on its own copy of the record, so the changes here do not reach the catalogue. Callers
// that take ids from a fixture must test for null before they read a field, since value() throws
// on null.
nlohmann::json DiscoveryArea::listedGame(const std::string& gameId, const std::string& baseURL) const
{
    auto game = server().games().find(gameId, baseURL);
    if (game.is_null())
        return game;
    game.erase("color");
    // The operator's server gives an H5 game, which has no package, the size "0MB".
    if (game.value("game_size", "").empty())
        game["game_size"] = "0MB";
    game["relation_game_name"] = game.value("game_name", "");
    return game;
}

nlohmann::json DiscoveryArea::discounts(const std::string& baseURL) const
{
    auto list = nlohmann::json::array();
    // value() returns a copy, which the loop keeps alive after the temporary object from
    // fixtureFile() is gone. A reference into that temporary, as [] would give, would dangle.
    for (const auto& offer : fixtureFile("discounts.json").value("discounts", nlohmann::json::array())) {
        auto game = listedGame(offer.value("game_id", ""), baseURL);
        if (game.is_null())
            continue;
        // The entry starts as the offer, so the offer's own fields survive, and the six card
        // fields are then overwritten. An offer {"game_id": "3", "icon": "x"} ends with the icon
        // of game 3, or "" if its record has none.
        nlohmann::json entry = offer;
        entry["relation_game_id"] = offer.value("game_id", "");
        for (const char* key : { "game_name", "relation_game_name", "icon", "game_type_name", "dow_num", "game_size" })
            entry[key] = game.value(key, "");
        list.push_back(std::move(entry));
    }
    return list;
}

nlohmann::json DiscoveryArea::categories() const
{
    auto list = nlohmann::json::array();
    for (const auto& category : fixtureFile("categories.json").value("categories", nlohmann::json::array()))
        list.push_back({ { "category_id", category.value("category_id", "") }, { "type_name", category.value("type_name", "") } });
    return list;
}

nlohmann::json DiscoveryArea::categoryGames(const std::string& categoryId, const std::string& baseURL) const
{
    auto list = nlohmann::json::array();
    if (categoryId == "0") {
        // Each game goes through listedGame() again, so that its entry has the same shape as in
        // any other category.
        for (const auto& game : server().games().all(baseURL))
            list.push_back(listedGame(game.value("game_id", ""), baseURL));
        return list;
    }
    for (const auto& category : fixtureFile("categories.json").value("categories", nlohmann::json::array())) {
        // The loop goes on after a match: categories that share an id are joined, and a game named
        // twice is listed twice.
        if (category.value("category_id", "") != categoryId)
            continue;
        for (const auto& gameId : category.value("games", nlohmann::json::array())) {
            if (auto game = listedGame(gameId.is_string() ? gameId.get<std::string>() : "", baseURL); !game.is_null())
                list.push_back(std::move(game));
        }
    }
    return list;
}

nlohmann::json DiscoveryArea::hotList(long limit, const std::string& baseURL) const
{
    auto list = nlohmann::json::array();
    for (const auto& gameId : fixtureFile("categories.json").value("hot", nlohmann::json::array())) {
        // The limit counts listed games, not ids read. With limit 2 and the ids A, unknown, B, the
        // list holds A and B. A limit of 0 or less gives an empty list.
        if (static_cast<long>(list.size()) >= limit)
            break;
        auto game = listedGame(gameId.is_string() ? gameId.get<std::string>() : "", baseURL);
        if (game.is_null())
            continue;
        // The record is not const here, so [] yields null for a key it lacks, where value()
        // elsewhere yields "".
        list.push_back({ { "game_id", game["game_id"] }, { "game_name", game["game_name"] },
            { "relation_game_name", game["relation_game_name"] }, { "sdk_version", game["sdk_version"] } });
    }
    return list;
}

nlohmann::json DiscoveryArea::search(const std::string& keyword, const std::string& baseURL) const
{
    nlohmann::json found { { "game", nlohmann::json::array() }, { "gift", nlohmann::json::array() }, { "article", nlohmann::json::array() } };
    // find("") succeeds on every string, so without this return an empty keyword would list
    // everything.
    if (keyword.empty())
        return found;
    const auto& gifts = server().area<GiftArea>();
    const long long now = server().calendarTime();
    for (const auto& game : server().games().all(baseURL)) {
        const std::string gameId = game.value("game_id", "");
        const std::string gameName = game.value("game_name", "");
        if (gameName.find(keyword) != std::string::npos) {
            found["game"].push_back({ { "game_id", gameId }, { "game_name", gameName }, { "relation_game_name", gameName },
                { "sdk_version", game.value("sdk_version", "") } });
        }
        for (const auto& pack : gifts.packsOfGame(gameId)) {
            if (pack.hasEnded(now))
                continue;
            // A pack matches by its own name or by its game's. If only the game's name holds the
            // keyword, all its packs that have not ended are found; if only one pack's name does,
            // that pack is found without the game.
            if (gameName.find(keyword) == std::string::npos && pack.name.find(keyword) == std::string::npos)
                continue;
            found["gift"].push_back({ { "gift_id", pack.giftId }, { "giftbag_name", pack.name }, { "game_id", gameId },
                { "game_name", gameName } });
        }
    }
    // The articles are those that the feed shows, in either mode, each once, titled as it shows them.
    std::set<std::string> seen;
    for (const char* model : { "1", "2" }) {
        const auto feed = server().area<FeedArea>().homeIndex(model, baseURL);
        if (!feed.is_object())
            continue;
        for (const char* list : { "gonggao", "article" }) {
            for (const auto& article : feed.value(list, nlohmann::json::array())) {
                const std::string articleId = article.value("article_id", "");
                const auto title = article.value("post_title", nlohmann::json());
                // The title is tested first, so only listed ids enter the set. An article 5 in
                // both feeds is added at the first sight and skipped at the second. Articles
                // without an id share "", so only the first match of those is listed.
                if (!holds(title, keyword) || !seen.insert(articleId).second)
                    continue;
                found["article"].push_back({ { "article_id", articleId }, { "post_title", title } });
            }
        }
    }
    return found;
}

} // namespace demo
