/*
 * Asks for the home feed as different models and checks what each section holds, then follows the
 * addresses in it. homeIndex() fetches the feed, typesOf() reduces a list to its types in order,
 * and fetch() turns an address from the feed back into a path and gets it from the same server.
 * The last test ties these together: games are looked up in the server's catalogue, pictures have
 * to arrive as PNGs, and web items have to open a page with their own title.
 */
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

#include <set>

using namespace demo_test;
using ::testing::ElementsAre;

namespace {

class FeedAreaTest : public DemoServerOverHttp {
protected:
    nlohmann::json homeIndex(const std::string& model)
    {
        // An empty model leaves the field out altogether, which is how the tests ask for the feed
        // without naming a model.
        demo::Fields fields;
        if (!model.empty())
            fields.emplace("model", model);
        const auto reply = post("game/index", signedFields(fields));
        EXPECT_EQ(reply["code"], 200);
        return reply["data"];
    }

    std::vector<std::string> typesOf(const nlohmann::json& items)
    {
        std::vector<std::string> types;
        for (const auto& item : items)
            types.push_back(item.value("type", ""));
        return types;
    }

    // The picture or page at one of this server's addresses.
    httplib::Result fetch(const std::string& address)
    {
        // This check does not end the test, so the min below keeps substr from throwing when an
        // address is shorter than the base URL.
        EXPECT_TRUE(address.starts_with(loopback.baseURL() + "/")) << address;
        return get(address.substr(std::min(address.size(), loopback.baseURL().size())));
    }
};

} // namespace

TEST_F(FeedAreaTest, TheMobileFeedHasEverySectionFilledAndItsGamesAreCatalogueGames)
{
    for (const std::string model : { "1", "", "3" }) {
        SCOPED_TRACE("model " + model);
        const auto index = homeIndex(model);
        // ElementsAre checks the order as well as the number: four banners, of which the first and
        // the last are web pages of type "0".
        EXPECT_THAT(typesOf(index["adv"]["slide"]), ElementsAre("0", "1", "2", "0"));
        EXPECT_EQ(index["gonggao"].size(), 3u);
        EXPECT_EQ(index["article"].size(), 4u);
        EXPECT_EQ(index["recommend"].size(), 5u);
        EXPECT_EQ(index["hot"].size(), 6u);
        EXPECT_EQ(index["news"].size(), 6u);
        EXPECT_FALSE(index.contains("recent_play"));
        EXPECT_FALSE(index["adv"]["hot"].value("data", "").empty());
        EXPECT_FALSE(index["adv"]["news"].value("data", "").empty());
        for (const auto& game : index["recommend"])
            EXPECT_EQ(game["sdk_version"], "2") << game["game_name"];
    }
}

TEST_F(FeedAreaTest, TheH5FeedRecommendsH5GamesAndHasTwoRecentlyPlayed)
{
    const auto index = homeIndex("2");
    EXPECT_FALSE(index["recommend"].empty());
    EXPECT_EQ(index["recent_play"].size(), 2u);
    // The mobile feed has games of version "2" in its recommendations; here all four lists must
    // hold version "3".
    for (const char* list : { "recommend", "recent_play", "hot", "news" }) {
        for (const auto& game : index[list])
            EXPECT_EQ(game["sdk_version"], "3") << list << " " << game["game_name"];
    }
}

TEST_F(FeedAreaTest, EveryGameOpensTheCatalogueGameAndEveryAddressIsServed)
{
    for (const std::string model : { "1", "2" }) {
        SCOPED_TRACE("model " + model);
        const auto index = homeIndex(model);
        // A set, so a picture that several entries share is fetched once.
        std::set<std::string> pictures;
        for (const char* list : { "recommend", "recent_play", "hot", "news" }) {
            // The mobile feed has no recent_play, and a const JSON object must not be indexed by a
            // missing key, so an absent list is read as an empty one.
            for (const auto& game : index.value(list, nlohmann::json::array())) {
                const auto known = demoServer.games().find(game["game_id"], loopback.baseURL());
                // Has to stop the test here, because the next line reads the name out of the
                // catalogue's entry.
                ASSERT_FALSE(known.is_null()) << game;
                EXPECT_EQ(game["game_name"], known["game_name"]);
                EXPECT_FALSE(game.contains("color"));
                pictures.insert(game["icon"].get<std::string>());
            }
        }
        for (const auto& banner : index["adv"]["slide"])
            pictures.insert(banner["data"].get<std::string>());
        for (const char* advert : { "hot", "news" })
            pictures.insert(index["adv"][advert]["data"].get<std::string>());
        for (const char* list : { "gonggao", "article" }) {
            for (const auto& article : index[list]) {
                EXPECT_FALSE(article.value("article_id", "").empty());
                pictures.insert(article["thumbnail"].get<std::string>());
            }
        }
        for (const auto& address : pictures) {
            SCOPED_TRACE(address);
            const auto picture = fetch(address);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->status, 200);
            // Status 200 could come with some other body, so the body must also read as a PNG.
            EXPECT_TRUE(pngSize(picture->body));
        }
        // A web banner or advert opens one of this server's own pages.
        std::vector<nlohmann::json> webItems { index["adv"]["slide"][0], index["adv"]["news"] };
        // The mobile feed's fourth banner is its second web page. The check on the size lets the
        // same code run on a feed with fewer banners.
        if (index["adv"]["slide"].size() > 3)
            webItems.push_back(index["adv"]["slide"][3]);
        for (const auto& item : webItems) {
            ASSERT_EQ(item["type"], "0");
            const auto page = fetch(item["url"]);
            ASSERT_TRUE(page);
            EXPECT_NE(page->body.find("<title>" + item["title"].get<std::string>() + "</title>"), std::string::npos);
        }
    }
}
