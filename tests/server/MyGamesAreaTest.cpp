/*
 * Checks over HTTP a user's cloud, recent and collected games, and the deleting of them. Requests
 * without a session are refused first; then the lists are read as one user, and deletions are
 * judged by reading the lists again, with a second user's list as the control. Recent games are a
 * flat list, while collected ones are grouped by day.
 */
#include "DemoServerFixture.h"

using namespace demo_test;

namespace {

// Keeps the order of the reply, and a game without an id becomes "", which shows as a mismatch in
// the comparison.
std::vector<std::string> idsOf(const nlohmann::json& games)
{
    std::vector<std::string> ids;
    for (const auto& game : games)
        ids.push_back(game.value("id", ""));
    return ids;
}

} // namespace

TEST_F(DemoServerOverHttp, MyGamesListTheUsersCloudRecentAndCollectedGamesOfTheCatalogue)
{
    for (const char* path : { "User/my_cloud_game", "user/my_down_game", "user/my_collect_game", "user/delete_down_game" })
        EXPECT_EQ(post(path, signedFields({}))["code"], 1002) << path;

    const auto token = loginAs("10001");
    const auto cloud = post("User/my_cloud_game", signedFields(session(token, "10001")));
    ASSERT_EQ(cloud["code"], 200);
    ASSERT_EQ(cloud["data"].size(), 3u);
    EXPECT_EQ(cloud["data"][0]["game_name"], "剑侠风云");
    EXPECT_EQ(cloud["data"][0]["total_play_time"], "35");
    const std::string redirect = cloud["data"][0]["redirect_url"];
    EXPECT_TRUE(redirect.ends_with("/mobile/game/cloud_game/game_id/1001")) << redirect;
    // Cutting at "/mobile" drops the scheme and host, since get is given a path alone; substr
    // throws if "/mobile" is not there. The address comes without ".html", which is added here to
    // fetch the page.
    EXPECT_EQ(get(redirect.substr(redirect.find("/mobile")) + ".html")->status, 200);

    const auto recent = post("user/my_down_game", signedFields(session(token, "10001")));
    ASSERT_EQ(recent["data"].size(), 5u);
    for (const auto& game : recent["data"]) {
        for (const char* key : { "id", "game_id", "game_name", "icon", "features" })
            EXPECT_TRUE(game[key].is_string() && !game[key].get<std::string>().empty()) << key;
    }
    const auto days = post("user/my_collect_game", signedFields(session(token, "10001")))["data"];
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0]["date"], servedDay(-1));
    EXPECT_EQ(days[0]["list"].size(), 5u);
}

TEST_F(DemoServerOverHttp, DeletingMyGamesRemovesTheGivenIdsOfThatUserOnly)
{
    const auto wanjia = loginAs("10001");
    const auto xiaoyu = loginAs("10002");
    const auto withIds = [&](const std::string& ids) { return signedFields({ { "token", wanjia }, { "user_id", "10001" }, { "ids", ids } }); };

    const auto none = post("user/delete_down_game", withIds(""));
    EXPECT_NE(none["code"], 200);
    EXPECT_EQ(none["msg"], "请选择要删除的游戏");

    const auto deleted = post("user/delete_down_game", withIds("8201,8203,9999"));
    // 9999 is in no list of this user, yet the request succeeds and the known ids still go.
    EXPECT_EQ(deleted["code"], 200);
    EXPECT_EQ(deleted["msg"], "删除成功");
    EXPECT_EQ(idsOf(post("user/my_down_game", signedFields(session(wanjia, "10001")))["data"]),
        std::vector<std::string>({ "8202", "8204", "8205" }));
    EXPECT_EQ(post("user/my_down_game", signedFields(session(xiaoyu, "10002")))["data"].size(), 5u);

    // A day whose games all go goes with them.
    EXPECT_EQ(post("user/delete_collect_game", withIds("8306,8307,8301"))["code"], 200);
    const auto days = post("user/my_collect_game", signedFields(session(wanjia, "10001")))["data"];
    // 8306 and 8307 were a whole day, so three days become two; 8301 was one of five games in the
    // newest day, which keeps four.
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(idsOf(days[0]["list"]), std::vector<std::string>({ "8302", "8303", "8304", "8305" }));
    EXPECT_EQ(days[1]["date"], servedDay(-20));
}
