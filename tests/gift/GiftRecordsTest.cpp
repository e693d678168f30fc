/*
 * Checks how gift packs and a user's gifts are read from JSON into records and written back, and
 * how the records' readers turn text into levels, amounts and the claimed flag. Neither a server
 * nor a screen is involved: each test parses a literal or fills a record and compares fields.
 * Absent and empty are kept apart, which is why some checks ask isPresent() and others isEmpty().
 */
#include "foundation/net/RequestHttpEngine.h"
#include "gift/JOVGiftDetailModel.h"
#include "gift/JOVMyGiftListsModel.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(GiftRecordsTest, EveryFieldOfAPackIsReadFromItsOwnKeyAndWritesBackAsItCame)
{
    // Each value repeats its key, so a key that no field takes would be missing from the written
    // object. The round trip alone cannot show which field took a key, so two fields are also
    // checked by name.
    const auto reply = json::parse(R"({"competence": "competence", "desribe": "desribe", "digest": "digest",
        "end_time": "end_time", "game_id": "game_id", "game_name": "game_name", "gift_id": "gift_id",
        "giftbag_name": "giftbag_name", "giftbag_version": "giftbag_version", "icon": "icon", "notice": "notice",
        "novice": "novice", "novice_num": "novice_num", "received": "received", "relation_game_id": "relation_game_id",
        "relation_game_name": "relation_game_name", "remain_num": "remain_num", "sdk_version": "sdk_version",
        "start_time": "start_time", "surplus": "surplus", "vip": "vip", "screen_type": "screen_type"})");
    const auto pack = JsonRecord::read<JOVGiftDetailModel>(reply);
    EXPECT_EQ(JsonRecord::write(pack), reply);
    EXPECT_EQ(pack.desribe, Text("desribe"));
    EXPECT_EQ(pack.screen_type, Text("screen_type"));
}

TEST(GiftRecordsTest, APackReadsNumbersAsTextNullAsAbsentAndIgnoresWhatItDoesNotKnow)
{
    const auto pack = JsonRecord::read<JOVGiftDetailModel>(json::parse(
        R"({"gift_id": 5001, "received": 1, "vip": null, "remain_num": 12.5, "novice_num": "200 codes", "end_time": 0,
            "flavour": "unknown", "digest": {"nested": "object"}})"));
    // Numbers become their text, so 5001 compares equal to "5001". The nested object under
    // "digest" is no text and leaves the field absent, as null does for "vip".
    EXPECT_EQ(pack.gift_id, Text("5001"));
    EXPECT_EQ(pack.received, Text("1"));
    EXPECT_TRUE(pack.isReceived());
    EXPECT_FALSE(pack.vip.isPresent());
    EXPECT_EQ(pack.vipLevelValue(), 0);
    EXPECT_EQ(pack.remainNumValue(), 12.5);
    EXPECT_EQ(pack.noviceNumValue(), 200);
    EXPECT_EQ(pack.end_time, Text("0"));
    EXPECT_FALSE(pack.digest.isPresent());
}

TEST(GiftRecordsTest, TheScreensReadersTakeTheLeadingNumberAndOnlyOneCountsAsClaimed)
{
    struct Case {
        const char* received;
        bool claimed;
        const char* vip;
        long long level;
        const char* remain;
        double remaining;
    };
    // Blanks before a number are skipped and text after it is ignored, so " 3.5 left" gives 3.5,
    // but "v3" has no leading number and gives 0. A level is cut, not rounded: "4.9" is 4. An
    // exponent counts, so "1e2" is 100. Claimed needs exactly "1", which "1.0" is not.
    const Case cases[] = {
        { "1", true, "3", 3, "7", 7 },
        { "0", false, "2级", 2, " 3.5 left", 3.5 },
        { "1.0", false, "v3", 0, "none", 0 },
        { "", false, "-1", -1, "", 0 },
        { "true", false, "4.9", 4, "1e2", 100 },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.received);
        JOVGiftDetailModel pack;
        pack.received = each.received;
        pack.vip = each.vip;
        pack.remain_num = each.remain;
        EXPECT_EQ(pack.isReceived(), each.claimed);
        EXPECT_EQ(pack.vipLevelValue(), each.level);
        EXPECT_EQ(pack.remainNumValue(), each.remaining);
    }
    EXPECT_FALSE(JOVGiftDetailModel {}.isReceived());
}

TEST(GiftRecordsTest, ADataThatIsNoObjectGivesAPackWithEveryFieldEmpty)
{
    // The array holds a valid pack, yet it must not be unwrapped: only an object as the data fills
    // a pack.
    for (const char* data : { "[]", R"([{"gift_id": "5001", "received": "1"}])", "\"text\"", "7", "null" }) {
        SCOPED_TRACE(data);
        const auto pack = JsonRecord::read<JOVGiftDetailModel>(RequestHttpEngine::dataDicWithData(json::parse(data)));
        EXPECT_TRUE(pack == JOVGiftDetailModel {});
        EXPECT_FALSE(pack.isReceived());
        EXPECT_TRUE(pack.gift_id.isEmpty());
    }
}

TEST(GiftRecordsTest, AUsersGiftTakesItsIdFromIdAndLeavesMissingKeysAbsent)
{
    const auto gift = JsonRecord::read<JOVMyGiftListsModel>(json::parse(
        R"({"id": 7001, "game_id": "1001", "game_name": "剑侠风云", "gift_name": "新手礼包", "novice": "JXFY-2APV",
            "start_time": "2024-01-01", "end_time": "2030-12-31", "icon": "http://x/1001.png", "gift_id": "ignored"})"));
    // The id comes from "id" although the reply also has a "gift_id", whose value must not win.
    EXPECT_EQ(gift.gift_id, Text("7001"));
    EXPECT_EQ(gift.game_name, Text("剑侠风云"));
    EXPECT_EQ(gift.novice, Text("JXFY-2APV"));
    EXPECT_FALSE(gift.gift_version.isPresent());
    EXPECT_EQ(JsonRecord::write(gift)["id"], "7001");
    EXPECT_FALSE(JsonRecord::write(gift).contains("gift_id"));

    // Without "id" the field stays absent.
    EXPECT_FALSE(JsonRecord::read<JOVMyGiftListsModel>(json::parse(R"({"game_name": "x"})")).gift_id.isPresent());
}
