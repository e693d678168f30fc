#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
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
    for (const char* model : { "1", "2" }) {
        const auto feed = post("game/index", signedFields({ { "model", model } }))["data"];
        for (const char* list : { "gonggao", "article" }) {
            ASSERT_FALSE(feed[list].empty()) << list;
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

TEST_F(DemoContent, TheFixturesNameNoFixedDayButDaysFromTheDayTheyAreServed)
{
    const std::function<void(const nlohmann::json&)> eachText = [&](const nlohmann::json& value) {
        if (value.is_string()) {
            // A fixed day lies in the past, or ahead, from some day on: the fixtures count their days
            // from the day they are served ("{{DATE:-3}}").
            EXPECT_FALSE(fullDay(value.get<std::string>()) || isShortDate(value.get<std::string>())) << value;
        }
        if (value.is_array() || value.is_object()) {
            for (const auto& item : value)
                eachText(item);
        }
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixtures)) {
        if (entry.path().extension() != ".json")
            continue;
        SCOPED_TRACE(entry.path().string());
        eachText(nlohmann::json::parse(readFile(entry.path())));
    }
}

namespace {

// The demo served on a day some days from today, by a calendar that the test sets.
class DemoContentOnADay : public DemoServerOverHttp, public ::testing::WithParamInterface<long> {
protected:
    DemoContentOnADay()
        : DemoServerOverHttp(servedOn(GetParam()))
    {
    }

    static demo::DemoServer::Options servedOn(long days)
    {
        demo::DemoServer::Options options;
        const std::time_t moment = std::time(nullptr) + days * 24 * 3600;
        options.calendar = [moment] { return moment; };
        return options;
    }

    std::time_t servedAt() const { return demoServer.calendarTime(); }

    // The moment a server's opening "MM-DD HH:MM" names: of the year that puts it nearest the day
    // served.
    std::time_t openingOf(const std::string& text) const
    {
        std::tm opening {};
        EXPECT_TRUE(isShortDate(text) && text.size() == 11) << text;
        const std::time_t served = servedAt();
        localtime_r(&served, &opening);
        const int year = opening.tm_year;
        opening.tm_mon = std::stoi(text.substr(0, 2)) - 1;
        opening.tm_mday = std::stoi(text.substr(3, 2));
        opening.tm_hour = std::stoi(text.substr(6, 2));
        opening.tm_min = std::stoi(text.substr(9, 2));
        opening.tm_sec = 0;
        opening.tm_isdst = -1;
        std::time_t nearest = 0;
        for (const int offset : { -1, 0, 1 }) {
            std::tm candidate = opening;
            candidate.tm_year = year + offset;
            const std::time_t moment = std::mktime(&candidate);
            if (offset == -1 || std::llabs(moment - served) < std::llabs(nearest - served))
                nearest = moment;
        }
        return nearest;
    }

    nlohmann::json asDemoUser(const std::string& path, demo::Fields fields)
    {
        fields.merge(session(loginAs("10001"), "10001"));
        return post(path, signedFields(std::move(fields)));
    }
};

} // namespace

TEST_P(DemoContentOnADay, NoUpcomingServerHasOpenedAndEveryOpenedOneHas)
{
    for (const auto& [type, upcoming] : { std::pair { "3", true }, std::pair { "2", false } }) {
        SCOPED_TRACE(type);
        std::vector<std::time_t> openings;
        for (int page = 1; page <= 4; ++page) {
            const auto reply = post("game/server_list", signedFields({ { "type", type }, { "page", std::to_string(page) }, { "limit", "10" } }));
            ASSERT_EQ(reply["code"], 200);
            for (const auto& server : reply["data"])
                openings.push_back(openingOf(server["start_time"]));
        }
        ASSERT_GE(openings.size(), 20u);
        for (const auto opens : openings) {
            if (upcoming)
                EXPECT_GT(opens, servedAt());
            else
                EXPECT_LT(opens, servedAt());
        }
        // The soonest upcoming first, the latest opened first.
        EXPECT_TRUE(upcoming ? std::is_sorted(openings.begin(), openings.end())
                             : std::is_sorted(openings.rbegin(), openings.rend()));
    }
    // The videos' servers, where one names its day, open ahead too.
    const auto videos = post("game/video_list", signedFields({ { "page", "1" }, { "limit", "100" } }));
    std::size_t dated = 0;
    for (const auto& video : videos["data"]) {
        const std::string opens = video.value("server_time", "");
        if (isShortDate(opens)) {
            ++dated;
            EXPECT_GT(openingOf(opens), servedAt()) << opens;
        }
    }
    EXPECT_GT(dated, 0u);
}

TEST_P(DemoContentOnADay, TheInformationCentresListsAreNewestFirstAndItsNoticesNameDaysOfTheirOwnTime)
{
    const std::string today = dayText(servedAt(), "%Y-%m-%d");
    for (const char* category : { "2", "3", "4", "5" }) {
        SCOPED_TRACE(category);
        const auto list = post("article/articlelists", signedFields({ { "category", category }, { "limit", "100" }, { "page", "1" } }))["data"];
        ASSERT_GE(list.size(), 5u);
        std::vector<std::string> days;
        for (const auto& article : list) {
            const auto day = fullDay(article["create_time"]);
            ASSERT_TRUE(day) << article;
            EXPECT_LE(*day, today) << article;
            days.push_back(*day);
        }
        EXPECT_TRUE(std::is_sorted(days.rbegin(), days.rend()));
    }
    // The maintenance announced yesterday lies ahead, on the day its notice and its page name.
    const auto served = servedAt();
    std::tm ahead {};
    const std::time_t aheadDay = demo::DemoCalendar::dayAt(served, 2, 12, 0);
    localtime_r(&aheadDay, &ahead);
    const std::string maintenance = std::to_string(ahead.tm_mon + 1) + "月" + std::to_string(ahead.tm_mday) + "日凌晨2:00-6:00全服停服维护公告";
    const auto notices = post("article/articlelists", signedFields({ { "category", "4" }, { "limit", "10" }, { "page", "1" } }))["data"];
    EXPECT_EQ(notices[0]["post_title"], maintenance);
    EXPECT_EQ(notices[0]["create_time"], dayText(served - 24 * 3600, "%Y-%m-%d"));
    const auto page = get("/h5/article/3003");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find(maintenance), std::string::npos) << page->body;
    // The feed's notices are the information centre's, newest first.
    const auto feed = post("game/index", signedFields({ { "model", "1" } }))["data"];
    std::vector<std::string> shown;
    for (const auto& notice : feed["gonggao"])
        shown.push_back(notice["create_time"]);
    EXPECT_EQ(feed["gonggao"][1]["post_title"], maintenance);
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
}

TEST_P(DemoContentOnADay, NothingTheServerListsHappenedAfterTheDayItIsServed)
{
    const std::time_t now = servedAt();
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
    const auto page = get("/h5/article/3006");
    ASSERT_TRUE(page);
    const std::string published = "发布时间：";
    const auto at = page->body.find(published);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(page->body.substr(at + published.size(), 10), dayText(now - 3 * 24 * 3600, "%Y-%m-%d")) << page->body;
}

INSTANTIATE_TEST_SUITE_P(Days, DemoContentOnADay, ::testing::Values(0L, 1L, 7L, 30L), [](const ::testing::TestParamInfo<long>& day) {
    return day.param == 0 ? std::string("today") : "in" + std::to_string(day.param) + "Days";
});
