#pragma once

#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace demo {

struct ApiCall;

// The open-server timetables of open-servers/servers.json: today's servers in four time groups, and
// 23 upcoming and 23 opened servers, each naming a catalogue game whose list fields it carries; and
// the users' start reminders, kept in memory under this area's lock. The upcoming servers open some
// days after the day the list is served, soonest first, and the opened ones opened some days before
// it, latest first, so that on any day no upcoming server lies in the past.
//
// "game/server_list": "type" "1" today's groups (not paged); "3" upcoming and "2" opened servers, a
// page at a time ("page" from 1, "limit"), for a logged-in user with "notice_status" "1" on the
// servers whose reminder is set. "game/set_notice" (login): sets the reminder of "server_id", or
// takes it back.
class OpenServerArea : public DemoArea {
public:
    explicit OpenServerArea(DemoServer& server);

    bool reminds(const std::string& userId, const std::string& serverId) const;
    // How many start reminders the user has set.
    std::size_t reminderCount(const std::string& userId) const;

private:
    nlohmann::json listServers(const ApiCall& call) const;
    nlohmann::json toggleNotice(const ApiCall& call, const std::string& userId);
    // A server as the app reads it, opening at `startTime` (as shown), with its game's list fields,
    // for the user asking ("" for nobody).
    nlohmann::json record(const nlohmann::json& server, const std::string& startTime, const std::string& baseURL, const std::string& userId) const;
    bool knowsServer(const std::string& serverId) const;

    // Read once; never changed.
    nlohmann::json m_servers;

    mutable std::mutex m_mutex;
    std::map<std::string, std::set<std::string>> m_remindersByUser;
};

} // namespace demo
