/*
 * Posts signed requests for the discounts, the categories, the hot list and the search, and
 * compares the answers with the demo's catalogue. The tests go through data(), which checks the
 * reply's code and hands on what the reply carries, and the search test reduces lists to sets of
 * ids so that their order does not matter. The expected sizes, ids and names are those of the
 * demo's own data, so a change to that data has to be matched here.
 */
#include "server/areas/DiscoveryArea.h"
#include "tests/server/DemoServerFixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace demo_test;

namespace {

class DiscoveryAreaTest : public DemoServerOverHttp {
protected:
    nlohmann::json data(const std::string& path, const demo::Fields& fields = {})
    {
        // A wrong code marks the test as failed but does not stop it, so the caller still goes on
        // with whatever the reply held.
        const auto reply = post(path, signedFields(fields));
        EXPECT_EQ(reply["code"], 200) << path;
        return reply["data"];
    }

    std::set<std::string> ids(const nlohmann::json& list, const char* key = "game_id")
    {
        std::set<std::string> found;
        // An entry without the key adds an empty string, which an exact comparison of sets then
        // shows as a surplus id. Repeated ids fall together into one.
        for (const auto& entry : list)
            found.insert(entry.value(key, ""));
        return found;
    }
};

} // namespace

TEST_F(DiscoveryAreaTest, DiscountsAreCatalogueGamesWithTheirCardFields)
{
    const auto list = data("game/discount_game");
    // Checked before the loop, since a loop over an empty list would pass without having looked at
    // anything.
    ASSERT_EQ(list.size(), 8u);
    for (const auto& entry : list) {
        SCOPED_TRACE(entry.dump());
        EXPECT_FALSE(entry.value("relation_game_name", "").empty());
        EXPECT_FALSE(entry.value("game_type_name", "").empty());
        EXPECT_NE(entry.value("icon", "").find("/images/games/"), std::string::npos);
        EXPECT_FALSE(entry.value("id", "").empty());
    }
}

TEST_F(DiscoveryAreaTest, CategoriesPageTheirGamesAndOneIsEmpty)
{
    const auto categories = data("game/category_list");
    ASSERT_EQ(categories.size(), 6u);
    std::size_t empty = 0;
    for (const auto& category : categories) {
        const auto games = data("game/category_game_list", { { "category_id", category["category_id"] }, { "page", "1" }, { "limit", "10" } });
        empty += games.empty() ? 1 : 0;
    }
    EXPECT_EQ(empty, 1u);

    // "0" is the whole catalogue, ten a page.
    const auto first = data("game/category_game_list", { { "category_id", "0" }, { "page", "1" }, { "limit", "10" } });
    // Two full pages and an empty third put the catalogue at exactly 20 games.
    const auto second = data("game/category_game_list", { { "category_id", "0" }, { "page", "2" }, { "limit", "10" } });
    const auto third = data("game/category_game_list", { { "category_id", "0" }, { "page", "3" }, { "limit", "10" } });
    EXPECT_EQ(first.size(), 10u);
    EXPECT_EQ(second.size(), 10u);
    EXPECT_TRUE(third.empty());
    EXPECT_EQ(first[0]["game_id"], "1001");
    EXPECT_TRUE(first[0]["tag_name"].is_array());
    EXPECT_EQ(first[1]["game_size"], "0MB");
    // An unknown category is no error: data() still expects code 200, with an empty list.
    EXPECT_TRUE(data("game/category_game_list", { { "category_id", "999" }, { "page", "1" } }).empty());
}

TEST_F(DiscoveryAreaTest, TheHotListHonoursItsLimit)
{
    EXPECT_EQ(data("game/gethotlists", { { "limit", "7" } }).size(), 7u);
    EXPECT_EQ(data("game/gethotlists", { { "limit", "3" } }).size(), 3u);
    const auto hot = data("game/gethotlists", { { "limit", "1" } });
    ASSERT_EQ(hot.size(), 1u);
    EXPECT_EQ(hot[0]["relation_game_name"], "剑侠风云");
}

TEST_F(DiscoveryAreaTest, TheSearchFindsGamesPacksAndArticlesByTheKeyword)
{
    const auto found = data("game/search", { { "keyword", "剑侠" } });
    EXPECT_EQ(ids(found["game"]), (std::set<std::string> { "1001" }));
    EXPECT_FALSE(found["gift"].empty());
    for (const auto& gift : found["gift"]) {
        EXPECT_EQ(gift["game_name"], "剑侠风云");
        EXPECT_FALSE(gift.value("gift_id", "").empty());
    }
    // Other articles may match the keyword too, so this asks for one id and not for the exact set,
    // as the games above do.
    EXPECT_TRUE(ids(found["article"], "article_id").contains("3004"));

    const auto none = data("game/search", { { "keyword", "没有这个游戏" } });
    EXPECT_TRUE(none["game"].empty());
    EXPECT_TRUE(none["gift"].empty());
    EXPECT_TRUE(none["article"].empty());
}
