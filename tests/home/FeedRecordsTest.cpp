/*
 * Reads server JSON into the records of the home feed and checks what comes out: which groups are
 * present, how numbers and flags become text, and which entries are dropped. Only JsonRecord and
 * the models take part, with no page or server. One test reads a filled index, one reads input of
 * the wrong shape, and the last writes records back and compares them with their source.
 */
#include "foundation/store/JsonRecord.h"
#include "home/AdvertTargetType.h"
#include "home/GameSdkVersion.h"
#include "home/JOVGameIndexModel.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(FeedRecordsTest, TheHomeIndexReadsItsRenamedAdvertGroupsAndNestedLists)
{
    // Ids and flags come as numbers, strings and a boolean, and one text form has to result: 1001
    // reads as "1001" and true as "1". The string beside the slide banner is dropped, which leaves
    // one slide.
    const auto index = JsonRecord::read<JOVGameIndexModel>(json::parse(R"({
        "adv": {"slide": [{"type": "1", "game_id": 1001, "data": "http://box.example/b.png"}, "not a banner"],
                "hot": {"data": "http://box.example/hot.png", "type": 0, "title": "周年庆", "url": "http://box.example/h5/a"}},
        "gonggao": [{"article_id": 7, "post_title": "停服公告"}],
        "article": [{"article_id": "8", "post_title": "攻略", "create_time": "04-20", "thumbnail": "http://box.example/t.png"}],
        "hot": [{"game_id": "1007", "game_name": "龙城传奇", "tag_name": ["传奇", "PK"], "down_status": 1}],
        "news": [{"id": 5, "game_id": 6}],
        "recommend": [{"game_name": "剑侠风云", "screen_type": 1, "fullscreen": true, "sdk_version": 2}],
        "recent_play": null
    })"));
    ASSERT_TRUE(index.advDicModel.isPresent());
    const auto& adv = *index.advDicModel;
    ASSERT_EQ(adv.slide.size(), 1u);
    EXPECT_EQ(adv.slide[0].type, Text(AdvertTargetType::gameDetail));
    EXPECT_EQ(adv.slide[0].game_id, "1001");
    EXPECT_EQ(adv.hotModel->type, Text(AdvertTargetType::webPage));
    EXPECT_EQ(adv.hotModel->title, "周年庆");
    EXPECT_EQ(adv.hotModel->url, "http://box.example/h5/a");
    // A group that wasn't sent reports itself absent, yet following it still gives an empty
    // record, so its fields can be read without a check.
    EXPECT_FALSE(adv.activeModel.isPresent());
    EXPECT_FALSE(adv.newsModel.isPresent());
    EXPECT_EQ(adv.newsModel->data.str(), "") << "a missing advert reads as one without a picture";

    ASSERT_EQ(index.gonggao.size(), 1u);
    EXPECT_EQ(index.gonggao[0].article_id, "7");
    EXPECT_FALSE(index.gonggao[0].thumbnail.isPresent());
    EXPECT_EQ(index.article[0].thumbnail, "http://box.example/t.png");
    ASSERT_EQ(index.hot.size(), 1u);
    EXPECT_EQ(index.hot[0].tag_name, (std::vector<Text> { "传奇", "PK" }));
    EXPECT_EQ(index.hot[0].down_status, "1");
    EXPECT_EQ(index.news[0].id, "5");
    EXPECT_EQ(index.news[0].game_id, "6");
    EXPECT_TRUE(index.news[0].tag_name.empty()) << "no tags read as none";
    EXPECT_EQ(index.recommend[0].screen_type, "1");
    EXPECT_EQ(index.recommend[0].fullscreen, "1");
    EXPECT_EQ(index.recommend[0].sdk_version, Text(GameSdkVersion::native));
    EXPECT_FALSE(index.recommend[0].game_id.isPresent());
    // A null in place of a list reads as an empty list.
    EXPECT_TRUE(index.recent_play.empty());
}

TEST(FeedRecordsTest, ListsOfTheWrongKindAndInputThatIsNoObjectReadAsEmpty)
{
    // The first input gives each part the wrong kind: a list for the advert group, and an object,
    // a string and a number for lists. The others are no objects, so they hold no fields to read.
    for (const char* input : { R"({"adv": [], "hot": {"game_id": "1"}, "article": "x", "recommend": 3})", "[]", "null", R"("index")" }) {
        SCOPED_TRACE(input);
        const auto index = JsonRecord::read<JOVGameIndexModel>(json::parse(input));
        EXPECT_FALSE(index.advDicModel.isPresent());
        EXPECT_TRUE(index.advDicModel->slide.empty());
        EXPECT_TRUE(index.hot.empty());
        EXPECT_TRUE(index.article.empty());
        EXPECT_TRUE(index.recommend.empty());
    }
}

TEST(FeedRecordsTest, AGameKeepsEveryFieldAndWritesBackWhatItRead)
{
    // The values are strings or a list of strings, so nothing changes its form on the way.
    // Equality then fails if a field is lost, renamed or added; the order of keys doesn't matter.
    const json game = { { "game_id", "1001" }, { "id", "9" }, { "game_name", "剑侠风云" }, { "relation_game_name", "剑侠" },
        { "icon", "http://box.example/i.png" }, { "game_type_name", "角色扮演" }, { "server_name", "双线1服" },
        { "server_time", "10:00" }, { "features", "御剑江湖" }, { "tag_name", { "仙侠", "热血" } }, { "down_status", "1" },
        { "sdk_version", "2" }, { "dow_num", "125800" }, { "game_size", "1.2G" }, { "screen_type", "0" }, { "fullscreen", "0" },
        { "down_url", "http://box.example/d" }, { "down_port", "1" }, { "relation_game_id", "1001" } };
    EXPECT_EQ(JsonRecord::write(JsonRecord::read<JOVRecGameListsModel>(game)), game);
    const json advert = { { "data", "http://box.example/a.png" }, { "type", "0" }, { "title", "t" }, { "url", "http://box.example/u" },
        { "game_id", "1" }, { "icon", "i" }, { "target", "_self" } };
    EXPECT_EQ(JsonRecord::write(JsonRecord::read<JOVSlideScrollModel>(advert)), advert);
}
