#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

#include <ctime>
#include <functional>
#include <optional>
#include <regex>
#include <set>

using namespace demo_test;

// What the demo shows looks like a live operator's: every record the app shows with a picture has
// one of its own that the server serves, and nothing it lists happened after the day it is served.

namespace {

std::string dayText(std::time_t moment, const char* format)
{
    std::tm local {};
    localtime_r(&moment, &local);
    char text[16];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// The day of a full date as the demo's records write one ("2024-04-20", "2024-04-20 10:30",
// "2026.12.01"), as "YYYY-MM-DD"; nothing for other text.
std::optional<std::string> fullDay(const std::string& text)
{
    static const std::regex date(R"(^(\d{4})[-.](\d{2})[-.](\d{2})( \d{2}:\d{2})?$)");
    std::smatch parts;
    if (!std::regex_match(text, parts, date))
        return std::nullopt;
    return parts[1].str() + "-" + parts[2].str() + "-" + parts[3].str();
}

// Whether the text is a short date ("04-20", "04-20 10:30"), which names no year.
bool isShortDate(const std::string& text)
{
    static const std::regex date(R"(^\d{2}-\d{2}( \d{2}:\d{2})?$)");
    return std::regex_match(text, date);
}

// Calls `check` with each text under a key that says when something happened. Openings and the
// ends of a validity lie ahead by nature: "start_time" (a server's opening, a pack's or coupon's
// first day), "end_time" and "server_time" are left out.
void eachDate(const nlohmann::json& value, const std::function<void(const std::string&)>& check)
{
    if (value.is_array()) {
        for (const auto& item : value)
            eachDate(item, check);
        return;
    }
    if (!value.is_object())
        return;
    for (const auto& [key, item] : value.items()) {
        const bool dated = key.find("time") != std::string::npos || key.find("date") != std::string::npos;
        if (dated && item.is_string() && key != "start_time" && key != "end_time" && key != "server_time")
            check(item.get<std::string>());
        else
            eachDate(item, check);
    }
}

class DemoContent : public DemoServerOverHttp {
protected:
    // A picture at this server's address or at the screenshots' host, which the demo run sends here.
    void expectServedPicture(const std::string& address)
    {
        SCOPED_TRACE(address);
        std::string path;
        for (const std::string& host : { loopback.baseURL(), std::string("http://pictures.gamebox.test") }) {
            if (address.starts_with(host + "/"))
                path = address.substr(host.size());
        }
        ASSERT_FALSE(path.empty()) << "a picture of no host of the demo";
        const auto picture = get(path);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200);
        EXPECT_TRUE(pngSize(picture->body));
    }

    // A fixture file as the server hands its records out, with the server's own address in it.
    nlohmann::json fixture(const std::filesystem::path& file)
    {
        std::string text = readFile(fixtures / file);
        for (std::size_t at = text.find("{{BASE}}"); at != std::string::npos; at = text.find("{{BASE}}", at))
            text.replace(at, 8, loopback.baseURL());
        return nlohmann::json::parse(text);
    }

    nlohmann::json asDemoUser(const std::string& path, demo::Fields fields)
    {
        fields.merge(session(loginAs("10001"), "10001"));
        return post(path, signedFields(std::move(fields)));
    }
};

} // namespace

TEST_F(DemoContent, EveryGamePackArticleAndVideoHasAPictureOfItsOwnThatIsServed)
{
    struct Kind {
        std::filesystem::path file;
        const char* list;
        const char* picture;
    };
    for (const auto& kind : { Kind { "games.json", "games", "icon" }, Kind { "gifts.json", "packs", "icon" },
             Kind { "videos.json", "videos", "video_cover" }, Kind { "articles/articles.json", "articles", "thumbnail" } }) {
        SCOPED_TRACE(kind.file.string());
        const auto records = fixture(kind.file)[kind.list];
        ASSERT_FALSE(records.empty());
        std::set<std::string> pictures;
        for (const auto& record : records) {
            const std::string picture = record.value(kind.picture, "");
            ASSERT_FALSE(picture.empty()) << record.dump();
            EXPECT_TRUE(pictures.insert(picture).second) << "shared by two records: " << picture;
            expectServedPicture(picture);
        }
    }
    // The feed's notices and articles show the covers of the articles they name.
    std::map<std::string, std::string> coverOf;
    const auto articles = fixture("articles/articles.json");
    for (const auto& article : articles["articles"])
        coverOf[article["article_id"]] = article["thumbnail"];
    for (const char* model : { "feed/index-1.json", "feed/index-2.json" }) {
        const auto feed = fixture(model);
        for (const char* list : { "gonggao", "article" }) {
            for (const auto& article : feed[list]) {
                SCOPED_TRACE(article.dump());
                ASSERT_TRUE(coverOf.contains(article["article_id"])) << "an article the information centre does not have";
                EXPECT_EQ(article["thumbnail"], coverOf[article["article_id"]]);
            }
        }
    }
    // Every game's detail page has screenshots of its own.
    std::set<std::string> screenshots;
    const auto catalogue = fixture("games.json");
    for (const auto& game : catalogue["games"]) {
        SCOPED_TRACE(game.value("game_id", ""));
        const auto detail = post("game/getdetail", signedFields({ { "game_id", game["game_id"] } }));
        ASSERT_EQ(detail["code"], 200);
        ASSERT_FALSE(detail["data"]["screenshot"].empty());
        for (const auto& shot : detail["data"]["screenshot"]) {
            EXPECT_TRUE(screenshots.insert(shot["url"]).second) << "shared by two games: " << shot["url"];
            expectServedPicture(shot["url"]);
        }
    }
}

TEST_F(DemoContent, NoRecordOfTheFixturesIsDatedAfterTheDayItIsServed)
{
    const std::time_t now = std::time(nullptr);
    const std::string today = dayText(now, "%Y-%m-%d");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixtures)) {
        if (entry.path().extension() != ".json")
            continue;
        SCOPED_TRACE(entry.path().string());
        eachDate(nlohmann::json::parse(readFile(entry.path())), [&](const std::string& text) {
            if (const auto day = fullDay(text)) {
                EXPECT_LE(*day, today) << text;
            }
            // A date without a year would lie ahead for part of every year: the fixtures give such
            // dates as days before the day they are served.
            EXPECT_FALSE(isShortDate(text)) << text;
        });
    }
}

TEST_F(DemoContent, NothingTheServerListsHappenedAfterToday)
{
    const std::time_t now = std::time(nullptr);
    const std::string today = dayText(now, "%Y-%m-%d");
    // The short dates of the last month, the only ones a recent record may show.
    std::set<std::string> lastMonth;
    for (int days = 0; days <= 31; ++days)
        lastMonth.insert(dayText(now - days * 86400L, "%m-%d"));
    std::vector<nlohmann::json> replies;
    for (const char* model : { "1", "2" })
        replies.push_back(post("game/index", signedFields({ { "model", model } })));
    for (const char* category : { "2", "3", "4", "5" }) {
        for (const char* page : { "1", "2" })
            replies.push_back(post("article/articlelists", signedFields({ { "category", category }, { "limit", "10" }, { "page", page } })));
    }
    for (const char* page : { "1", "2" })
        replies.push_back(post("game/get_all_comment", signedFields({ { "game_id", "1001" }, { "limit", "10" }, { "page", page } })));
    for (const char* path : { "user/myorder", "cash_out/cash_out_record", "user/get_tip_lists" }) {
        for (const char* page : { "1", "2", "3" })
            replies.push_back(asDemoUser(path, { { "page", page }, { "limit", "10" } }));
    }
    std::size_t dates = 0;
    for (const auto& reply : replies) {
        ASSERT_EQ(reply["code"], 200) << reply.dump();
        eachDate(reply["data"], [&](const std::string& text) {
            ++dates;
            if (const auto day = fullDay(text)) {
                EXPECT_LE(*day, today) << text;
            } else if (isShortDate(text)) {
                EXPECT_TRUE(lastMonth.contains(text.substr(0, 5))) << text;
            }
        });
    }
    EXPECT_GT(dates, 50u) << "the lists name when their records happened";
    // The pages of the articles say when they were published, in the same way.
    const auto page = get("/h5/article/3001");
    ASSERT_TRUE(page);
    const std::string published = "发布时间：";
    const auto at = page->body.find(published);
    ASSERT_NE(at, std::string::npos);
    EXPECT_TRUE(lastMonth.contains(page->body.substr(at + published.size(), 5))) << page->body;
}
