/*
 * Answers the routes that list a user's games and delete from those lists. The fixture is parsed
 * once in the constructor; a user's recently played list and collection are copied from it on
 * first access, and deletions change only that copy, under the area's lock. Cloud games come
 * straight from the fixture, so they need no lock and are the same for everyone. The listings pass
 * each stored entry through one join with the game catalogue, made anew per request, while the
 * stored lists keep only the entries themselves.
 */
#include "server/areas/MyGamesArea.h"

#include "server/DemoCalendar.h"
#include "server/DemoServer.h"

#include <set>
#include <sstream>

namespace demo {

namespace {

constexpr const char* kNothingChosen = "请选择要删除的游戏";

// Gives a copy, and an empty array when `object` is no object, lacks the key or holds something
// else there. Callers can therefore loop over the result without checks, even when the fixture
// could not be parsed.
nlohmann::json arrayIn(const nlohmann::json& object, const char* key)
{
    if (object.is_object()) {
        if (const auto found = object.find(key); found != object.end() && found->is_array())
            return *found;
    }
    return nlohmann::json::array();
}

// The ids of a "ids" field: "8201,8203" gives both; empty parts are no ids.
std::set<std::string> idsIn(const std::string& text)
{
    // A set, so an id named twice counts once: "8201,,8201" gives one id.
    std::set<std::string> ids;
    std::stringstream parts(text);
    std::string id;
    while (std::getline(parts, id, ',')) {
        if (!id.empty())
            ids.insert(id);
    }
    return ids;
}

// Removes the entries whose "id" is one of `ids`; other ids are no entry of the list and change nothing.
void removeEntries(nlohmann::json& entries, const std::set<std::string>& ids)
{
    // Kept entries are moved into a new array in their old order, which then replaces the list. An
    // entry without an "id" reads as "", which idsIn never yields, so it stays.
    nlohmann::json kept = nlohmann::json::array();
    for (auto& entry : entries) {
        if (!ids.contains(entry.value("id", "")))
            kept.push_back(std::move(entry));
    }
    entries = std::move(kept);
}

} // namespace

// Parsing runs with exceptions off: a malformed file leaves a discarded value, which arrayIn reads
// as empty lists, and the server still starts.
MyGamesArea::MyGamesArea(DemoServer& server)
    : DemoArea(server)
    , m_seed(nlohmann::json::parse(readFile(server.fixturesFolder() / "my-games" / "my-games.json"), nullptr, false))
{
    using Access = DemoServer::Access;
    server.route("User/my_cloud_game", Access::LoggedIn, [this](const ApiCall& call, const std::string&) { return cloudGames(call); });
    server.route("user/my_down_game", Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return recentlyPlayed(call, userId); });
    server.route("user/my_collect_game", Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return collection(call, userId); });
    server.route("user/delete_down_game", Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return deleteRecentlyPlayed(call, userId); });
    server.route("user/delete_collect_game", Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return deleteCollected(call, userId); });
}

// Null means that the entry can't be shown, because it is no object or the catalogue doesn't know
// its game; each caller must test for it before adding the result to a reply.
nlohmann::json MyGamesArea::withGame(const nlohmann::json& entry, const std::string& baseURL) const
{
    if (!entry.is_object())
        return nullptr;
    auto game = server().games().find(entry.value("game_id", ""), baseURL);
    if (game.is_null())
        return nullptr;
    nlohmann::json made = { { "game_id", game["game_id"] }, { "game_name", game["game_name"] }, { "icon", game["icon"] },
        { "features", game["features"] }, { "sdk_version", game["sdk_version"] }, { "relation_game_id", "" },
        { "relation_game_name", "" } };
    // Merged last, so where both have a key the entry's value wins, also over the empty relation
    // fields above.
    made.update(DemoCalendar::withServedDays(entry, server().calendarTime()));
    return made;
}

// The caller must hold m_mutex, and keep it for as long as it uses the returned reference, since
// that points into m_games.
MyGamesArea::UserGames& MyGamesArea::gamesOfLocked(const std::string& userId)
{
    const auto found = m_games.find(userId);
    if (found != m_games.end())
        return found->second;
    // First access: the user gets copies of the fixture's lists, which leaves m_seed whole for the
    // next user.
    return m_games[userId] = { arrayIn(m_seed, "recently_played"), arrayIn(m_seed, "collection") };
}

nlohmann::json MyGamesArea::cloudGames(const ApiCall& call) const
{
    nlohmann::json games = nlohmann::json::array();
    for (const auto& entry : arrayIn(m_seed, "cloud_games")) {
        auto game = withGame(entry, call.baseURL);
        if (game.is_null())
            continue;
        // Added after the join, so it replaces a "redirect_url" that the entry may bring.
        game["redirect_url"] = call.baseURL + "/mobile/game/cloud_game/game_id/" + game.value("game_id", "");
        games.push_back(std::move(game));
    }
    return envelope(kSuccess, "成功", games);
}

nlohmann::json MyGamesArea::recentlyPlayed(const ApiCall& call, const std::string& userId)
{
    // Held through the whole loop, which walks the stored list itself and not a copy.
    std::lock_guard lock(m_mutex);
    nlohmann::json games = nlohmann::json::array();
    for (const auto& entry : gamesOfLocked(userId).recentlyPlayed) {
        if (auto game = withGame(entry, call.baseURL); !game.is_null())
            games.push_back(std::move(game));
    }
    return envelope(kSuccess, "成功", games);
}

nlohmann::json MyGamesArea::collection(const ApiCall& call, const std::string& userId)
{
    std::lock_guard lock(m_mutex);
    nlohmann::json days = nlohmann::json::array();
    // Unknown games are left out within a day, but the day stays, if need be with an empty "list".
    for (const auto& day : gamesOfLocked(userId).collection) {
        nlohmann::json games = nlohmann::json::array();
        for (const auto& entry : arrayIn(day, "list")) {
            if (auto game = withGame(entry, call.baseURL); !game.is_null())
                games.push_back(std::move(game));
        }
        days.push_back({ { "date", DemoCalendar::withServedDays(day.value("date", ""), server().calendarTime()) }, { "list", std::move(games) } });
    }
    return envelope(kSuccess, "成功", days);
}

// Counts stored entries, including those whose game the catalogue doesn't know, so it can exceed
// what the listing shows.
std::size_t MyGamesArea::recentlyPlayedCount(const std::string& userId)
{
    std::lock_guard lock(m_mutex);
    return gamesOfLocked(userId).recentlyPlayed.size();
}

std::size_t MyGamesArea::collectedCount(const std::string& userId)
{
    std::lock_guard lock(m_mutex);
    // Sums the games over the days: two days with 2 and 3 games give 5, and a day without a "list"
    // array adds 0.
    std::size_t count = 0;
    for (const auto& day : gamesOfLocked(userId).collection)
        count += arrayIn(day, "list").size();
    return count;
}

nlohmann::json MyGamesArea::deleteRecentlyPlayed(const ApiCall& call, const std::string& userId)
{
    const auto ids = idsIn(field(call.fields, "ids"));
    // Text without a single id, such as "" or ",", is refused; ids that match nothing still get
    // the success reply.
    if (ids.empty())
        return envelope(kFailure, kNothingChosen);
    std::lock_guard lock(m_mutex);
    removeEntries(gamesOfLocked(userId).recentlyPlayed, ids);
    return envelope(kSuccess, "删除成功");
}

nlohmann::json MyGamesArea::deleteCollected(const ApiCall& call, const std::string& userId)
{
    const auto ids = idsIn(field(call.fields, "ids"));
    if (ids.empty())
        return envelope(kFailure, kNothingChosen);
    std::lock_guard lock(m_mutex);
    auto& days = gamesOfLocked(userId).collection;
    nlohmann::json kept = nlohmann::json::array();
    // Works on a copy of each day's list and puts it back only if games remain. A day that was
    // empty before goes too, and one that is no object never reaches the assignment to "list".
    for (auto& day : days) {
        auto games = arrayIn(day, "list");
        removeEntries(games, ids);
        if (games.empty())
            continue;
        day["list"] = std::move(games);
        kept.push_back(std::move(day));
    }
    // The days were moved from one by one, so the old array must be replaced before the lock is
    // released.
    days = std::move(kept);
    return envelope(kSuccess, "删除成功");
}

} // namespace demo
