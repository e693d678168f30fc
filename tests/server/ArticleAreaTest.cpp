/*
 * Asks a running demo server over HTTP for article lists, article details and the pages they lead
 * to, and checks that they agree. Lists and details come from signed posts; the addresses inside
 * the replies are then fetched with a plain get, so a link that looks right but serves nothing
 * fails the test. The ids for the detail test come from the fixtures of the feed and the game
 * pages, which ties those files to the articles the server knows.
 */
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

#include <set>

using namespace demo_test;

namespace {

class ArticleAreaTest : public DemoServerOverHttp {
protected:
    nlohmann::json articleList(const std::string& category, const std::string& page)
    {
        return post("article/articlelists", signedFields({ { "category", category }, { "limit", "10" }, { "page", page } }));
    }

    nlohmann::json articleDetail(const std::string& articleId)
    {
        return post("article/articledetail", signedFields({ { "article_id", articleId } }));
    }

    // The page at one of this server's own addresses.
    httplib::Result fetchOwn(const std::string& address)
    {
        EXPECT_TRUE(address.starts_with(loopback.baseURL() + "/")) << address;
        // The start is capped because substr throws when it lies past the end: an empty thumbnail
        // gives an empty path and a failed check, not an exception.
        return get(address.substr(std::min(address.size(), loopback.baseURL().size())));
    }
};

} // namespace

TEST_F(ArticleAreaTest, EachCategoryListsItsOwnArticlesTenAPage)
{
    // Kept across the categories, so an id that comes back under another category fails the
    // insert. Only first pages are gathered here.
    std::set<std::string> seen;
    for (const std::string category : { "3", "4", "2", "5" }) {
        SCOPED_TRACE(category);
        const auto reply = articleList(category, "1");
        ASSERT_EQ(reply["code"], 200);
        ASSERT_TRUE(reply["data"].is_array());
        EXPECT_FALSE(reply["data"].empty());
        for (const auto& article : reply["data"]) {
            EXPECT_TRUE(seen.insert(article.value("article_id", "")).second) << "an article in two lists";
            EXPECT_FALSE(article.value("post_title", "").empty());
            EXPECT_FALSE(article.value("create_time", "").empty());
            // Every picture is one this server serves.
            const auto picture = fetchOwn(article.value("thumbnail", ""));
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->status, 200) << article.value("thumbnail", "");
        }
    }
    // Twelve notices at ten a page give 10, then 2, then nothing.
    EXPECT_EQ(articleList("4", "1")["data"].size(), 10u);
    EXPECT_EQ(articleList("4", "2")["data"].size(), 2u) << "the notices go on to a second page";
    EXPECT_TRUE(articleList("4", "3")["data"].empty());
    EXPECT_TRUE(articleList("9", "1")["data"].empty()) << "an unknown category lists nothing";
}

TEST_F(ArticleAreaTest, EveryArticleTheAppNamesHasAPageAndAnOfflineOneHasNone)
{
    // The ids the feed and the game detail page open articles with.
    std::vector<std::string> named;
    for (const char* model : { "index-1.json", "index-2.json" }) {
        const auto feed = nlohmann::json::parse(readFile(fixtures / "feed" / model));
        for (const char* section : { "gonggao", "article" }) {
            for (const auto& article : feed[section])
                named.push_back(article.value("article_id", ""));
        }
    }
    const auto lists = nlohmann::json::parse(readFile(fixtures / "game-detail" / "lists.json"));
    for (const auto& [gameId, game] : lists.items()) {
        if (game.is_object()) {
            // These records carry the article's id under category_id, not under article_id as the
            // feed's do.
            for (const auto& article : game.value("articles", nlohmann::json::array()))
                named.push_back(article.value("category_id", ""));
        }
    }
    // Without a floor on the count, emptied lists in the fixtures would let the loop below pass
    // without checking anything.
    ASSERT_GE(named.size(), 14u);
    for (const auto& articleId : named) {
        SCOPED_TRACE(articleId);
        const auto reply = articleDetail(articleId);
        ASSERT_EQ(reply["code"], 200);
        const std::string address = reply["data"].value("article_url", "");
        EXPECT_EQ(address, loopback.baseURL() + "/h5/article/" + articleId);
        const auto page = fetchOwn(address);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_NE(page->body.find("<h1>"), std::string::npos);
    }
    // An article tied to a game carries the game's facts.
    EXPECT_EQ(articleDetail("3001")["data"].value("game_name", ""), "剑侠风云");

    const auto offline = articleDetail("3299");
    EXPECT_EQ(offline["code"], 200);
    // The default "missing" tells an absent key from one that is present but empty; only the
    // latter passes.
    EXPECT_EQ(offline["data"].value("article_url", "missing"), "");
    const auto gone = get("/h5/article/3299");
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, 404);

    // Unlike the offline 3299, which answers 200 with an empty address, these ids must get another
    // code.
    EXPECT_NE(articleDetail("1")["code"], 200);
    EXPECT_NE(articleDetail("")["code"], 200);
}
