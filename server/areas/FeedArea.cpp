#include "server/areas/FeedArea.h"

#include "server/DemoCalendar.h"
#include "server/DemoServer.h"

#include <ctime>

namespace demo {

namespace {

constexpr const char* gameLists[] = { "recommend", "hot", "news", "recent_play" };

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
    const auto file = server().fixturesFolder() / "feed" / ("index-" + std::string(model == "2" ? "2" : "1") + ".json");
    const std::string text = withBase(DemoCalendar::withRecentDays(readFile(file), std::time(nullptr)), baseURL);
    auto index = nlohmann::json::parse(text, nullptr, false);
    if (!index.is_object())
        return nullptr;
    for (const char* list : gameLists) {
        if (!index.contains(list) || !index[list].is_array())
            continue;
        auto games = nlohmann::json::array();
        for (const auto& extras : index[list]) {
            auto game = server().games().find(extras.value("game_id", ""), baseURL);
            if (game.is_null())
                continue;
            game.erase("color");
            game.update(extras);
            games.push_back(std::move(game));
        }
        index[list] = std::move(games);
    }
    return index;
}

} // namespace demo
