/*
 * Builds the game tab's front page by taking a fixture as a skeleton and filling its lists from
 * the article area and the catalogue. The fixture is read again on each call, its placeholders are
 * replaced before parsing, and then each known list is swapped for a filled one. The discovery
 * area's search reads the same result, so a change of its keys or shape reaches further than this
 * route.
 */
#include "server/areas/FeedArea.h"

#include "server/DemoCalendar.h"
#include "server/DemoServer.h"
#include "server/areas/ArticleArea.h"

#include <algorithm>

namespace demo {

namespace {

constexpr const char* gameLists[] = { "recommend", "hot", "news", "recent_play" };
constexpr const char* articleLists[] = { "gonggao", "article" };

} // namespace

FeedArea::FeedArea(DemoServer& server)
    : DemoArea(server)
{
    server.route("game/index", DemoServer::Access::Anyone, [this](const ApiCall& call, const std::string&) {
        auto data = homeIndex(field(call.fields, "model"), call.baseURL);
        if (data.is_null())
            return envelope(kBrokenFixture, "演示数据有误");
        return envelope(kSuccess, "成功", std::move(data));
    });
}

nlohmann::json FeedArea::homeIndex(const std::string& model, const std::string& baseURL) const
{
    // The model only chooses between two fixed names and never becomes part of the path: "2" gives
    // index-2.json, while "7" or "" gives index-1.json.
    const auto file = server().fixturesFolder() / "feed" / ("index-" + std::string(model == "2" ? "2" : "1") + ".json");
    const std::string text = withBase(DemoCalendar::withServedDays(readFile(file), server().calendarTime()), baseURL);
    auto index = nlohmann::json::parse(text, nullptr, false);
    if (!index.is_object())
        return nullptr;
    // The notices and articles as the information centre shows them, newest first.
    for (const char* list : articleLists) {
        // A list that is absent or no array stays as the fixture has it.
        if (!index.contains(list) || !index[list].is_array())
            continue;
        auto articles = nlohmann::json::array();
        for (const auto& named : index[list]) {
            if (auto article = server().area<ArticleArea>().listItem(named.value("article_id", ""), baseURL); !article.is_null())
                articles.push_back(std::move(article));
        }
        // The times are compared as text, which follows real time only while they share one
        // fixed-width format: as text, "9" is greater than "10". Equal times keep the fixture's
        // order.
        std::stable_sort(articles.begin(), articles.end(),
            [](const nlohmann::json& a, const nlohmann::json& b) { return a.value("create_time", "") > b.value("create_time", ""); });
        index[list] = std::move(articles);
    }
    for (const char* list : gameLists) {
        if (!index.contains(list) || !index[list].is_array())
            continue;
        auto games = nlohmann::json::array();
        for (const auto& extras : index[list]) {
            auto game = server().games().find(extras.value("game_id", ""), baseURL);
            if (game.is_null())
                continue;
            // The catalogue's colour goes before the merge, so a "color" among the extras would
            // stay. update() lets the extras win wherever both have a key.
            game.erase("color");
            game.update(extras);
            games.push_back(std::move(game));
        }
        index[list] = std::move(games);
    }
    return index;
}

} // namespace demo
