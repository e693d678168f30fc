/*
 * Checks how JSON from the server turns into the records behind a game's detail page: the game
 * itself, its servers, its articles and its gift packs. JSON goes through JsonRecord::read, and
 * the result is compared field by field or as a whole record. The game record is also written
 * back, to show that reading and writing agree on the keys.
 */
#include "foundation/store/JsonRecord.h"
#include "game/JOVGameDetailArticleModel.h"
#include "game/JOVGameDetailModel.h"
#include "game/JOVGameDetailServerModel.h"
#include "gift/JOVGiftDetailModel.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(GameDetailRecordsTest, TheGameRecordReadsEveryFieldByItsKey)
{
    json reply = json::object();
    // Each field gets its own key as its value. The keys come from the model, so a new field is
    // covered without a change here.
    for (const auto& field : JOVGameDetailModel::jsonFields())
        reply[field.key()] = field.key();
    // These two fields hold lists, so the plain text from the loop has to be replaced.
    reply["tag_name"] = { "仙侠", "热血", "国风" };
    reply["screenshot"] = { { { "type", "1" }, { "url", "http://box.example/1.png" } }, { { "url", "http://box.example/2.png" } } };

    const auto model = JsonRecord::read<JOVGameDetailModel>(reply);
    // The second screenshot has no type, so this also shows that an unset field is left out when
    // writing.
    EXPECT_EQ(JsonRecord::write(model), reply);
    EXPECT_EQ(model.vip_table_pic, Text("vip_table_pic"));
    EXPECT_EQ(model.tag_name, (std::vector<Text> { "仙侠", "热血", "国风" }));
    ASSERT_EQ(model.screenshot.size(), 2u);
    EXPECT_EQ(model.screenshot[0].type, Text("1"));
    // Without a type a picture is wide: nothing marks it narrow.
    EXPECT_FALSE(model.screenshot[1].type.isPresent());
    EXPECT_EQ(model.screenshot[1].url, Text("http://box.example/2.png"));
}

TEST(GameDetailRecordsTest, NumbersReadAsTheirTextAndAnythingButAnObjectLeavesEveryFieldUnset)
{
    // The last two values have the wrong shape, a text and an object where lists belong; both must
    // read as empty lists.
    const auto model = JsonRecord::read<JOVGameDetailModel>(json::parse(
        R"({"sdk_version": 3, "dow_num": 125800, "game_score": 9.2, "is_collect": null, "tag_name": "仙侠", "screenshot": {"url": "x"}})"));
    EXPECT_EQ(model.sdk_version, Text("3"));
    EXPECT_EQ(model.dow_num, Text("125800"));
    EXPECT_EQ(model.game_score, Text("9.2"));
    EXPECT_FALSE(model.is_collect.isPresent());
    EXPECT_TRUE(model.tag_name.empty());
    EXPECT_TRUE(model.screenshot.empty());

    // The last entry is a list around a valid record: it must not be unwrapped.
    for (const char* data : { "[]", "\"text\"", "7", "null", "[{\"game_id\": \"1\"}]" }) {
        SCOPED_TRACE(data);
        EXPECT_TRUE(JsonRecord::read<JOVGameDetailModel>(json::parse(data)) == JOVGameDetailModel {});
    }
}

TEST(GameDetailRecordsTest, ListRecordsReadTheirOwnKeysOnly)
{
    const auto server = JsonRecord::read<JOVGameDetailServerModel>(
        json::parse(R"({"server_name": "剑侠1服", "start_time": 1737331200, "server_id": "9"})"));
    // Comparing whole records also proves that the extra server_id left no trace, and that the
    // numeric time became text.
    EXPECT_TRUE(server == (JOVGameDetailServerModel { .server_name = "剑侠1服", .start_time = "1737331200" }));

    const auto article = JsonRecord::read<JOVGameDetailArticleModel>(
        json::parse(R"({"category_id": 31, "category_name": "攻略", "post_title": "新手必看", "article_id": "5"})"));
    EXPECT_TRUE(article == (JOVGameDetailArticleModel { .category_id = "31", .category_name = "攻略", .post_title = "新手必看" }));

    // Numbers and texts are mixed, and the null vip must leave nothing set.
    const auto pack = JsonRecord::read<JOVGiftDetailModel>(json::parse(R"({"gift_id": 51001, "remain_num": 2, "novice_num": "3",
        "received": 1, "vip": null, "novice": "ABC", "giftbag_name": "新手礼包", "end_time": "0"})"));
    EXPECT_TRUE(pack == (JOVGiftDetailModel { .end_time = "0", .gift_id = "51001", .giftbag_name = "新手礼包", .novice = "ABC",
                           .novice_num = "3", .received = "1", .remain_num = "2" }));
}
