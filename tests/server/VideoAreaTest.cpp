/*
 * Tests the video feed and its likes, first as fixture data on disk and then through a demo server
 * over HTTP. VideoAreaOverHttp logs in as 10001 for each test; page reads the feed, anonymously
 * unless session fields are passed, and like toggles one game for that user. The tests then read
 * the feed and the liked list back to see the effect. Expected ids, counts and page sizes follow
 * the fixture data, so the two must change together.
 */
#include "server/areas/VideoArea.h"
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

#include <set>

using namespace demo_test;
using ::testing::ElementsAre;

namespace {

class VideoAreaOverHttp : public DemoServerOverHttp {
protected:
    // Without extra the feed is a visitor's; with session fields it shows that user's own likes.
    // The limit stays at 10, so only the page number varies.
    nlohmann::json page(const std::string& number, const demo::Fields& extra = {})
    {
        auto fields = extra;
        fields.emplace("page", number);
        fields.emplace("limit", "10");
        return post("game/video_list", signedFields(fields));
    }

    // A toggle: calling it twice for the same game takes the like back.
    nlohmann::json like(const std::string& gameId)
    {
        auto fields = session(token, "10001");
        fields.emplace("game_id", gameId);
        return post("game/game_follow", signedFields(fields));
    }

    // Initialised after the base class constructor has finished, so each test body starts with a
    // session for 10001.
    std::string token = loginAs("10001");
};

} // namespace

TEST(DemoVideos, FourteenVideosOfCatalogueGamesWithClipsCoversCommentsAndServers)
{
    const auto videos = nlohmann::json::parse(readFile(fixtures / "videos.json"))["videos"];
    ASSERT_EQ(videos.size(), 14u);
    // Built only to look the games up in its catalogue; no HTTP request is made in this test.
    const demo::DemoServer server(fixtures);
    std::set<std::string> games;
    bool aLongComment = false;
    for (const auto& video : videos) {
        const std::string gameId = video["game_id"];
        EXPECT_TRUE(server.games().find(gameId, "").is_object()) << gameId;
        // insert reports false for an id already in the set, which catches a game with two videos.
        EXPECT_TRUE(games.insert(gameId).second) << "a game twice: " << gameId;
        const std::string clip = video["video_url"];
        ASSERT_TRUE(clip.starts_with("{{BASE}}/videos/")) << clip;
        // "{{BASE}}/videos/" is 16 characters long, so substr(16) leaves the file name;
        // "{{BASE}}/images/" has the same length. The ASSERT on the prefix makes the cut valid.
        EXPECT_TRUE(std::filesystem::is_regular_file(fixtures / "videos" / clip.substr(16))) << clip;
        const std::string cover = video["video_cover"];
        ASSERT_TRUE(cover.starts_with("{{BASE}}/images/")) << cover;
        EXPECT_TRUE(std::filesystem::is_regular_file(fixtures / "images" / cover.substr(16))) << cover;
        EXPECT_GE(video["comment"].size(), 5u) << gameId;
        EXPECT_LE(video["comment"].size(), 8u) << gameId;
        // size() counts bytes, and a Chinese character takes three in UTF-8, so more than 60 bytes
        // stands for more than 20 characters. One such comment in the whole feed is enough.
        for (const auto& comment : video["comment"])
            aLongComment = aLongComment || comment.get<std::string>().size() > 20 * 3;
        EXPECT_FALSE(video.value("server_name", "").empty()) << gameId;
    }
    EXPECT_TRUE(aLongComment);
    for (const auto& clip : std::filesystem::directory_iterator(fixtures / "videos"))
        EXPECT_LT(std::filesystem::file_size(clip), 300u * 1024) << clip.path();
}

TEST_F(VideoAreaOverHttp, TheFeedComesTenAPageWithEachGamesListFields)
{
    const auto first = page("1");
    ASSERT_EQ(first["code"], 200);
    ASSERT_EQ(first["data"].size(), 10u);
    const auto& video = first["data"][0];
    EXPECT_EQ(video["game_id"], "1001");
    EXPECT_EQ(video["game_name"], "剑侠风云");
    EXPECT_EQ(video["sdk_version"], "2");
    // The {{BASE}} of the fixture file has to arrive replaced by the server's own address.
    EXPECT_EQ(video["video_url"], loopback.baseURL() + "/videos/clip-1.webm");
    EXPECT_EQ(video["video_cover"], loopback.baseURL() + "/images/videos/cover-1001.png");
    EXPECT_EQ(video["follow_status"], "0");
    EXPECT_EQ(video["tag_name"], nlohmann::json({ "仙侠", "热血", "国风" }));
    for (const char* key : { "comment_num", "dow_num", "down_port", "down_status", "follow_num", "features", "game_size",
             "game_type_name", "icon", "relation_game_name", "server_name", "server_time", "comment" })
        EXPECT_TRUE(video.contains(key)) << key;
    // 14 videos at ten a page give 10, 4 and then an empty list.
    EXPECT_EQ(page("2")["data"].size(), 4u);
    EXPECT_TRUE(page("3")["data"].empty());
}

TEST_F(VideoAreaOverHttp, ALikeTogglesAndShowsInTheUsersFeedOnly)
{
    const auto liked = like("1001");
    EXPECT_EQ(liked["code"], 200);
    EXPECT_EQ(liked["msg"], "点赞成功");
    // The like adds one for the user who gave it, 3562 to 3563, while the anonymous feed read
    // below keeps 3562.
    const auto mine = page("1", session(token, "10001"))["data"][0];
    EXPECT_EQ(mine["follow_status"], "1");
    EXPECT_EQ(mine["follow_num"], "3563");
    EXPECT_EQ(page("1")["data"][0]["follow_num"], "3562");

    const auto back = like("1001");
    EXPECT_EQ(back["msg"], "已取消点赞");
    EXPECT_EQ(page("1", session(token, "10001"))["data"][0]["follow_status"], "0");

    // An unknown game gives code 0, distinct from the 1002 for a missing login.
    EXPECT_EQ(like("9999")["code"], 0);
    auto anonymous = demo::Fields { { "game_id", "1001" } };
    EXPECT_EQ(post("game/game_follow", signedFields(anonymous))["code"], 1002);
}

TEST_F(VideoAreaOverHttp, ClipsAreServedInByteRangesForSeeking)
{
    const auto whole = get("/videos/clip-1.webm");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->get_header_value("Content-Type"), "video/webm");
    EXPECT_EQ(whole->body, readFile(fixtures / "videos" / "clip-1.webm"));

    // Both ends of an HTTP range are inclusive, so 100 to 199 is 100 bytes and must equal
    // substr(100, 100) of the whole clip.
    const auto part = client.Get("/videos/clip-1.webm", { httplib::make_range_header({ { 100, 199 } }) });
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body, whole->body.substr(100, 100));
    EXPECT_EQ(get("/videos/missing.webm")->status, 404);
}

TEST_F(VideoAreaOverHttp, TheLikedListHoldsTheUsersLikedGamesInFeedOrderAndNothingWithoutALogin)
{
    // Returns the ids in reply order, and checks on the way that the call succeeds and each record
    // is marked as liked. A request without a login therefore has to give code 200 with an empty
    // list, not an error.
    const auto liked = [this](const demo::Fields& fields) {
        const auto reply = post("game/follow_list", signedFields(fields));
        EXPECT_EQ(reply["code"], 200);
        std::vector<std::string> games;
        for (const auto& record : reply["data"]) {
            EXPECT_EQ(record["follow_status"], "1");
            games.push_back(record["game_id"]);
        }
        return games;
    };
    // Each demo account starts with three liked games.
    EXPECT_THAT(liked(session(token, "10001")), ElementsAre("1005", "1002", "1004"));
    EXPECT_THAT(liked(session(loginAs("10002"), "10002")), ElementsAre("1003", "1009", "1010"));
    EXPECT_TRUE(liked({}).empty());

    // Adds 1001 and, as 1002 was already liked, removes that one: 1005, 1002, 1004 becomes 1001,
    // 1005, 1004. 1001 leads because it is first in the feed.
    like("1001");
    like("1002");
    EXPECT_THAT(liked(session(token, "10001")), ElementsAre("1001", "1005", "1004"));
    // Index 0 is 1001, liked just above; its record carries the cover and download count as the
    // feed does.
    const auto record = post("game/follow_list", signedFields(session(token, "10001")))["data"][0];
    EXPECT_EQ(record["video_cover"], loopback.baseURL() + "/images/videos/cover-1001.png");
    EXPECT_EQ(record["dow_num"], "125800");
}
