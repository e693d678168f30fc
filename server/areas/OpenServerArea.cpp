/*
 * Lists game servers by opening time and toggles users' start reminders for them. The timetable is
 * read once and then only read, so it needs no lock; m_mutex guards the reminders alone. A listing
 * picks its timetable by "type", joins each server with its catalogue game in record and marks it
 * through reminds, which takes the lock itself. A toggle first checks that the timetable has the
 * server, then flips the reminder in one locked step.
 */
#include "server/areas/OpenServerArea.h"

#include "server/DemoCalendar.h"
#include "server/DemoServer.h"

#include <algorithm>
#include <vector>

namespace demo {

namespace {

// The result is an object whatever the file holds; unreadable JSON gives an empty one, and with it
// empty timetables.
nlohmann::json serverFixture(const std::filesystem::path& fixtures)
{
    const auto parsed = nlohmann::json::parse(readFile(fixtures / "open-servers" / "servers.json"), nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

// Returns a copy, so a caller that keeps pointers into the list must first store it in a variable
// of its own.
nlohmann::json listIn(const nlohmann::json& fixture, const char* key)
{
    const auto found = fixture.find(key);
    return found != fixture.end() && found->is_array() ? *found : nlohmann::json::array();
}

// A missing value or one of another type reads as "", where a direct get would throw.
std::string serverText(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

OpenServerArea::OpenServerArea(DemoServer& server)
    : DemoArea(server)
    , m_servers(serverFixture(server.fixturesFolder()))
{
    server.route("game/server_list", DemoServer::Access::ForItsUser,
        [this](const ApiCall& call, const std::string&) { return listServers(call); });
    server.route("game/set_notice", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return toggleNotice(call, userId); });
}

// A user who never set a reminder has no entry in the map, which counts as 0.
std::size_t OpenServerArea::reminderCount(const std::string& userId) const
{
    std::lock_guard lock(m_mutex);
    const auto user = m_remindersByUser.find(userId);
    return user == m_remindersByUser.end() ? 0 : user->second.size();
}

bool OpenServerArea::reminds(const std::string& userId, const std::string& serverId) const
{
    std::lock_guard lock(m_mutex);
    const auto user = m_remindersByUser.find(userId);
    return user != m_remindersByUser.end() && user->second.contains(serverId);
}

// Null when the catalogue doesn't know the game. Must not be called with m_mutex held: reminds
// locks it, and the mutex is not recursive.
nlohmann::json OpenServerArea::record(const nlohmann::json& entry, const std::string& startTime, const std::string& baseURL,
    const std::string& userId) const
{
    const std::string gameId = serverText(entry, "game_id");
    const auto game = server().games().find(gameId, baseURL);
    if (!game.is_object())
        return nullptr;
    const std::string serverId = serverText(entry, "server_id");
    // The relation fields repeat the game's own id and name. For an empty user id "notice_status"
    // is "0" without a look at the reminders.
    return {
        { "server_id", serverId },
        { "server_name", serverText(entry, "server_name") },
        { "start_time", startTime },
        { "game_id", gameId },
        { "game_name", game.value("game_name", "") },
        { "relation_game_id", gameId },
        { "relation_game_name", game.value("game_name", "") },
        { "game_type_name", game.value("game_type_name", "") },
        { "icon", game.value("icon", "") },
        { "dow_num", game.value("dow_num", "") },
        { "down_status", game.value("down_status", "") },
        { "tag_name", game.value("tag_name", nlohmann::json::array()) },
        { "notice_status", !userId.empty() && reminds(userId, serverId) ? "1" : "0" },
    };
}

nlohmann::json OpenServerArea::listServers(const ApiCall& call) const
{
    const std::string type = field(call.fields, "type");
    // A call without a logged-in user goes on with "", so it gets the same list with no reminder
    // marked.
    const std::string userId = server().loggedInUser(call.fields).value_or("");
    if (type == "1") {
        auto groups = nlohmann::json::array();
        // Here "start_time" is passed on as the fixture has it, without the calendar. A group
        // stays in the reply even if none of its games is known.
        for (const auto& group : listIn(m_servers, "today")) {
            auto servers = nlohmann::json::array();
            for (const auto& entry : listIn(group, "list")) {
                if (auto found = record(entry, serverText(entry, "start_time"), call.baseURL, userId); !found.is_null())
                    servers.push_back(std::move(found));
            }
            groups.push_back({ { "time", serverText(group, "time") }, { "list", std::move(servers) } });
        }
        return envelope(kSuccess, "成功", std::move(groups));
    }
    if (type != "2" && type != "3")
        return envelope(kFailure, "类型有误", nlohmann::json::array());
    // Upcoming: soonest first; opened: latest first.
    const bool upcoming = type == "3";
    // Taken once, so that all entries count their days from the same moment.
    const std::time_t now = server().calendarTime();
    // Must outlive `openings`, whose pointers lead into it; sorting those spares copying the
    // entries.
    const auto listed = listIn(m_servers, upcoming ? "upcoming" : "opened");
    std::vector<std::pair<std::time_t, const nlohmann::json*>> openings;
    for (const auto& entry : listed) {
        openings.emplace_back(DemoCalendar::dayAt(now, entry.value("day", 0L), serverText(entry, "time")), &entry);
    }
    // Stable, so servers that open at the same time keep the fixture's order in both directions.
    std::stable_sort(openings.begin(), openings.end(), [&](const auto& a, const auto& b) { return upcoming ? a.first < b.first : a.first > b.first; });
    auto servers = nlohmann::json::array();
    // Servers of unknown games drop out before the page is cut, so they leave no gaps in a page.
    for (const auto& [opens, entry] : openings) {
        if (auto found = record(*entry, DemoCalendar::shortMinuteText(opens), call.baseURL, userId); !found.is_null())
            servers.push_back(std::move(found));
    }
    return envelope(kSuccess, "成功", pageOf(servers, call.fields));
}

// Searches all three timetables; today's servers lie one level deeper, in the "list" of each time
// group.
bool OpenServerArea::knowsServer(const std::string& serverId) const
{
    for (const char* list : { "upcoming", "opened" }) {
        for (const auto& entry : listIn(m_servers, list)) {
            if (serverText(entry, "server_id") == serverId)
                return true;
        }
    }
    for (const auto& group : listIn(m_servers, "today")) {
        for (const auto& entry : listIn(group, "list")) {
            if (serverText(entry, "server_id") == serverId)
                return true;
        }
    }
    return false;
}

nlohmann::json OpenServerArea::toggleNotice(const ApiCall& call, const std::string& userId)
{
    const std::string serverId = field(call.fields, "server_id");
    // The empty id is refused first, because an entry without a "server_id" also reads as "" and
    // would match it.
    if (serverId.empty() || !knowsServer(serverId))
        return envelope(kFailure, "区服不存在");
    // One lock spans the removal and the insertion, so of two toggles at once the second sees the
    // first and undoes it.
    std::lock_guard lock(m_mutex);
    auto& reminders = m_remindersByUser[userId];
    // erase tells how many ids it removed: 1 means the reminder was set and is now off. On 0 it is
    // set below, so two calls in a row answer "1" and then "0".
    if (reminders.erase(serverId) > 0)
        return envelope(kSuccess, "已取消提醒", { { "notice_status", "0" } });
    reminders.insert(serverId);
    return envelope(kSuccess, "提醒设置成功", { { "notice_status", "1" } });
}

} // namespace demo
