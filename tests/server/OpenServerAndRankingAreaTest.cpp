/*
 * Checks the paged lists of servers and rankings over HTTP, and the reminders a user sets on
 * servers. The server tests share a fixture that logs two users in beforehand, so a reminder set
 * by one can be looked for in the lists of the other and of a visitor without a login. Paging is
 * checked by the sizes of successive pages up to the first empty one.
 */
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

#include <set>

using namespace demo_test;
using ::testing::ElementsAre;

namespace {

class OpenServerAreaOverHttp : public DemoServerOverHttp {
protected:
    // With no extra fields the list is asked for as a visitor; a session passed in extra makes it
    // that user's view, which decides notice_status.
    nlohmann::json servers(const std::string& type, const std::string& page, const demo::Fields& extra = {})
    {
        auto fields = extra;
        fields.emplace("type", type);
        fields.emplace("page", page);
        fields.emplace("limit", "10");
        return post("game/server_list", signedFields(fields));
    }

    // The same request sets a reminder and takes it away again, so the order of calls matters. A
    // user id not in tokens makes at() throw.
    nlohmann::json notice(const std::string& serverId, const std::string& userId)
    {
        auto fields = session(tokens.at(userId), userId);
        fields.emplace("server_id", serverId);
        return post("game/set_notice", signedFields(fields));
    }

    // Members are initialised before SetUp runs, so these logins rely on what the base class's
    // constructor has made ready.
    std::map<std::string, std::string> tokens { { "10001", loginAs("10001") }, { "10002", loginAs("10002") } };
};

// Pages count from 1. A reply without data counts as 0, as size() of a null value is 0.
std::vector<std::size_t> sizesOfPages(const std::function<nlohmann::json(const std::string&)>& page, int count)
{
    std::vector<std::size_t> sizes;
    for (int number = 1; number <= count; ++number)
        sizes.push_back(page(std::to_string(number))["data"].size());
    return sizes;
}

} // namespace

TEST_F(OpenServerAreaOverHttp, TodayComesInFourTimeGroupsOfCatalogueGames)
{
    const auto reply = servers("1", "1");
    EXPECT_EQ(reply["code"], 200);
    const auto& groups = reply["data"];
    ASSERT_EQ(groups.size(), 4u);
    std::vector<std::string> times;
    for (const auto& group : groups) {
        times.push_back(group["time"]);
        EXPECT_FALSE(group["list"].empty());
        for (const auto& server : group["list"]) {
            EXPECT_FALSE(server["relation_game_name"].get<std::string>().empty());
            EXPECT_TRUE(server["icon"].get<std::string>().starts_with("http://127.0.0.1:")) << server["icon"];
            EXPECT_TRUE(server["tag_name"].is_array());
        }
    }
    // ElementsAre also fixes the order, so the groups must come from the earliest to the latest.
    EXPECT_THAT(times, ElementsAre("08:00", "10:00", "14:00", "20:00"));
}

TEST_F(OpenServerAreaOverHttp, UpcomingAndOpenedServersComeTenAPageThenNothing)
{
    for (const char* type : { "3", "2" }) {
        SCOPED_TRACE(type);
        // 23 servers of each type: two full pages, three on the third, and an empty fourth instead
        // of a repeat or an error.
        EXPECT_THAT(sizesOfPages([&](const std::string& page) { return servers(type, page); }, 4), ElementsAre(10u, 10u, 3u, 0u));
        std::set<std::string> ids;
        for (const auto& page : { "1", "2", "3" }) {
            // The reply is held in a variable because the loop walks a reference into it; looping
            // over the call's result directly would leave that reference dangling.
            const auto reply = servers(type, page);
            // insert tells whether the id was new, so a server that appears twice on any of the
            // three pages fails here.
            for (const auto& server : reply["data"])
                EXPECT_TRUE(ids.insert(server["server_id"].get<std::string>()).second);
        }
    }
}

TEST_F(OpenServerAreaOverHttp, AReminderNeedsALoginTogglesAndShowsOnlyInThatUsersList)
{
    // The checks below read data[0] again, so they rely on this server staying first in the list
    // whoever asks.
    const std::string serverId = servers("3", "1")["data"][0]["server_id"];
    EXPECT_EQ(post("game/set_notice", signedFields({ { "server_id", serverId } }))["code"], 1002);

    const auto set = notice(serverId, "10001");
    EXPECT_EQ(set["code"], 200);
    EXPECT_EQ(set["msg"], "提醒设置成功");
    EXPECT_EQ(servers("3", "1", session(tokens["10001"], "10001"))["data"][0]["notice_status"], "1");
    EXPECT_EQ(servers("3", "1", session(tokens["10002"], "10002"))["data"][0]["notice_status"], "0");
    EXPECT_EQ(servers("3", "1")["data"][0]["notice_status"], "0");

    const auto taken = notice(serverId, "10001");
    EXPECT_EQ(taken["code"], 200);
    EXPECT_EQ(taken["msg"], "已取消提醒");
    EXPECT_EQ(servers("3", "1", session(tokens["10001"], "10001"))["data"][0]["notice_status"], "0");

    // The login holds here, so an unknown server gets 0, not the 1002 of a request without a
    // session.
    EXPECT_EQ(notice("no-such-server", "10001")["code"], 0);
}

TEST_F(DemoServerOverHttp, RankingsPageTheCatalogueByTypeWithTheRankingsOwnId)
{
    const auto page = [this](const std::string& type, const std::string& number) {
        return post("game/rank_list", signedFields({ { "type", type }, { "page", number }, { "limit", "10" } }));
    };
    for (const char* type : { "1", "2", "3", "4" }) {
        SCOPED_TRACE(type);
        // Each ranking has 20 games, so the third page is already empty.
        EXPECT_THAT(sizesOfPages([&](const std::string& number) { return page(type, number); }, 3), ElementsAre(10u, 10u, 0u));
        const auto first = page(type, "1");
        for (const auto& game : first["data"]) {
            EXPECT_EQ(game["id"], game["game_id"]);
            EXPECT_FALSE(game["relation_game_name"].get<std::string>().empty());
            EXPECT_TRUE(game["sdk_version"] == "2" || game["sdk_version"] == "3");
        }
    }
    // The hot ranking leads with the most downloaded game.
    EXPECT_EQ(page("1", "1")["data"][0]["game_id"], "1001");
    // A type outside the four is refused, not answered with an empty or default ranking.
    EXPECT_EQ(page("5", "1")["code"], 0);
}
