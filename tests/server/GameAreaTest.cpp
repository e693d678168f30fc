#include "server/areas/GiftArea.h"
#include "tests/server/DemoServerFixture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

using namespace demo_test;

namespace {

class GameAreaTest : public DemoServerOverHttp {
protected:
    nlohmann::json detail(const std::string& gameId, const demo::Fields& login = {})
    {
        auto fields = login;
        fields.emplace("game_id", gameId);
        return post("game/getdetail", signedFields(fields));
    }

    nlohmann::json list(const std::string& path, const std::string& gameId, const std::string& page, const demo::Fields& login = {})
    {
        auto fields = login;
        fields.emplace("game_id", gameId);
        fields.emplace("page", page);
        fields.emplace("limit", "10");
        return post(path, signedFields(fields));
    }
};

} // namespace

TEST_F(GameAreaTest, EveryGameOfTheCatalogueHasADetailPageAndAnUnknownOneIsGone)
{
    for (const auto& game : demoServer.games().all("x")) {
        const std::string id = game["game_id"];
        SCOPED_TRACE(id);
        const auto reply = detail(id);
        ASSERT_EQ(reply["code"], 200);
        const auto& data = reply["data"];
        EXPECT_EQ(data["game_name"], game["game_name"]);
        EXPECT_EQ(data["sdk_version"], game["sdk_version"]);
        EXPECT_EQ(data["game_score"], game["score"]);
        EXPECT_FALSE(data.value("features", "").empty());
        EXPECT_FALSE(data.value("introduction", "").empty());
        EXPECT_EQ(data["is_collect"], "0");
        EXPECT_TRUE(data["tag_name"].is_array());
        EXPECT_TRUE(data["screenshot"].is_array());
    }
    const auto gone = detail("9999");
    EXPECT_EQ(gone["code"], 0);
    EXPECT_EQ(gone["msg"], "该游戏已下架");

    // The demo's own two: a native game with its scheme and cloud play, an H5 game with its client.
    const auto native = detail("1001")["data"];
    EXPECT_EQ(native["scheme"], "jianxiafengyun");
    EXPECT_EQ(native["is_cloud_game"], "1");
    EXPECT_EQ(native["cloud_game_url"], loopback.baseURL() + "/mobile/game/cloud_game/game_id/1001");
    EXPECT_EQ(native["server_count"], "12");
    EXPECT_EQ(native["article_count"], "6");
    EXPECT_EQ(native["gift_count"], "4");
    const auto h5 = detail("1002")["data"];
    EXPECT_EQ(h5["sdk_version"], "3");
    EXPECT_EQ(h5["down_status"], "1");
}

TEST_F(GameAreaTest, ListsComeTenAPageAndServersOpenFromToday)
{
    const auto first = list("game/getdetailserver", "1001", "1");
    ASSERT_EQ(first["code"], 200);
    ASSERT_EQ(first["data"].size(), 10u);
    EXPECT_EQ(list("game/getdetailserver", "1001", "2")["data"].size(), 2u);
    EXPECT_EQ(list("game/getdetailserver", "1001", "3")["data"], nlohmann::json::array());
    EXPECT_EQ(list("game/getdetailserver", "9999", "1")["data"], nlohmann::json::array());

    // The fourth server opens today at ten.
    const long long opens = std::stoll(first["data"][3]["start_time"].get<std::string>());
    const std::time_t moment = static_cast<std::time_t>(opens);
    std::tm local {};
    localtime_r(&moment, &local);
    const std::time_t now = std::time(nullptr);
    std::tm today {};
    localtime_r(&now, &today);
    EXPECT_EQ(local.tm_yday, today.tm_yday);
    EXPECT_EQ(local.tm_hour, 10);
    EXPECT_EQ(first["data"][3]["server_name"], "剑侠4服");

    const auto articles = list("game/getdetailarticle", "1001", "1")["data"];
    ASSERT_EQ(articles.size(), 6u);
    for (const auto& article : articles) {
        EXPECT_TRUE(article["category_id"].is_string());
        EXPECT_TRUE(article["post_title"].is_string());
    }
}

TEST_F(GameAreaTest, TheGiftTabListsTheRunningPacksOfTheGiftStoreAndClaimsThere)
{
    const auto token = loginAs("42");
    const auto other = loginAs("43");
    const auto claimFields = [](const std::string& giftId, const demo::Fields& login) {
        auto fields = login;
        fields.emplace("gift_id", giftId);
        return signedFields(fields);
    };
    const auto packOf = [](const nlohmann::json& list, const std::string& giftId) {
        for (const auto& pack : list) {
            if (pack["gift_id"] == giftId)
                return pack;
        }
        return nlohmann::json();
    };
    EXPECT_EQ(post("gift/getgift", claimFields("5010", {}))["code"], 1002);

    // The game's packs that have not ended, as the gift store has them; the ended 5003 is left out.
    const auto before = list("game/getdetailgift", "1001", "1", session(token, "42"))["data"];
    std::vector<std::string> ids;
    for (const auto& pack : before)
        ids.push_back(pack["gift_id"]);
    EXPECT_EQ(ids, (std::vector<std::string> { "5001", "5002", "5010", "5009" }));
    const auto weekend = packOf(before, "5010");
    EXPECT_EQ(weekend["received"], "0");
    EXPECT_EQ(weekend["novice"], "");
    EXPECT_EQ(weekend["remain_num"], "2");
    EXPECT_EQ(weekend["novice_num"], "12");
    EXPECT_EQ(weekend["end_time"], "1924963199") << "the tab reads Unix seconds";

    const auto claimed = post("gift/getgift", claimFields("5010", session(token, "42")));
    ASSERT_EQ(claimed["code"], 200) << claimed;
    const std::string code = claimed["data"]["novice"];
    EXPECT_EQ(code, demoServer.area<demo::GiftArea>().pack("5010")->codes[10]);
    // Asked again, the same code.
    EXPECT_EQ(post("gift/getgift", claimFields("5010", session(token, "42")))["data"]["novice"], code);

    const auto mine = packOf(list("game/getdetailgift", "1001", "1", session(token, "42"))["data"], "5010");
    EXPECT_EQ(mine["received"], "1");
    EXPECT_EQ(mine["novice"], code);
    EXPECT_EQ(mine["remain_num"], "1");
    EXPECT_EQ(packOf(list("game/getdetailgift", "1001", "1", session(other, "43"))["data"], "5010")["received"], "0");
    EXPECT_EQ(packOf(list("game/getdetailgift", "1001", "1")["data"], "5010")["received"], "0");

    // The last code goes to the next user; nothing is left for a third.
    EXPECT_EQ(post("gift/getgift", claimFields("5010", session(other, "43")))["code"], 200);
    const auto third = post("gift/getgift", claimFields("5010", session(loginAs("44"), "44")));
    EXPECT_EQ(third["code"], 0);
    EXPECT_EQ(third["msg"], "礼包已领完");
    EXPECT_EQ(post("gift/getgift", claimFields("nope", session(token, "42")))["msg"], "礼包不存在");
}

TEST_F(GameAreaTest, CollectingTogglesForItsUserOnly)
{
    const auto token = loginAs("42");
    auto fields = session(token, "42");
    fields.emplace("game_id", "1001");
    EXPECT_EQ(post("game/collect_option", signedFields({ { "game_id", "1001" } }))["code"], 1002);
    EXPECT_EQ(post("game/collect_option", signedFields(fields))["msg"], "收藏成功");
    EXPECT_EQ(detail("1001", session(token, "42"))["data"]["is_collect"], "1");
    EXPECT_EQ(detail("1001", session(loginAs("43"), "43"))["data"]["is_collect"], "0");
    EXPECT_EQ(detail("1001")["data"]["is_collect"], "0");
    EXPECT_EQ(post("game/collect_option", signedFields(fields))["msg"], "已取消收藏");
    EXPECT_EQ(detail("1001", session(token, "42"))["data"]["is_collect"], "0");
}

TEST_F(GameAreaTest, APackageLinkIsAnInstallManifestOfAGameThatHasOne)
{
    const auto link = post("downfile/down", signedFields({ { "game_id", "1001" } }));
    ASSERT_EQ(link["code"], 200);
    const std::string url = link["data"]["url"];
    EXPECT_EQ(url, loopback.baseURL() + "/download/manifest/1001.plist");
    const auto manifest = get("/download/manifest/1001.plist");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->status, 200);
    EXPECT_NE(manifest->body.find("<string>剑侠风云</string>"), std::string::npos);
    EXPECT_EQ(get("/download/manifest/9999.plist")->status, 404);

    EXPECT_EQ(post("downfile/down", signedFields({ { "game_id", "1002" } }))["code"], 200);
    EXPECT_EQ(post("downfile/down", signedFields({ { "game_id", "1006" } }))["msg"], "该游戏暂未开放下载");
    EXPECT_EQ(post("downfile/down", signedFields({ { "game_id", "9999" } }))["msg"], "该游戏已下架");
}
