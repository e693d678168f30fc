/*
 * Checks how the record of a feed video is read from the server's JSON and written back, including
 * input of the wrong type.
 */
#include "video/JOVVideoListsModel.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(VideoRecordsTest, EveryFieldOfAFeedVideoIsReadFromItsOwnKeyAndWritesBackAsItCame)
{
    // Each text value repeats its key, so a value written back under another key than it came from
    // breaks the equality.
    const auto reply = json::parse(R"({"comment_num": "comment_num", "dow_num": "dow_num", "down_port": "down_port",
        "down_status": "down_status", "follow_num": "follow_num", "follow_status": "follow_status",
        "features": "features", "game_id": "game_id", "game_name": "game_name", "game_size": "game_size",
        "game_type_name": "game_type_name", "icon": "icon", "relation_game_name": "relation_game_name",
        "sdk_version": "sdk_version", "server_name": "server_name", "server_time": "server_time",
        "video_cover": "video_cover", "video_url": "video_url", "comment": ["a", "b"], "tag_name": ["t1", "t2", "t3", "t4"]})");
    const auto video = JsonRecord::read<JOVVideoListsModel>(reply);
    EXPECT_EQ(JsonRecord::write(video), reply);
    // Reads through the member itself, since a round trip alone does not show which member held
    // the value.
    EXPECT_EQ(video.video_url, Text("video_url"));
    // More tags than a page shows are all kept.
    EXPECT_EQ(video.tag_name.size(), 4u);
}

TEST(VideoRecordsTest, AFeedVideoReadsNumbersAsTextMissingAsEmptyAndListsOfTextOnly)
{
    // Numbers turn into text, null and missing keys into empty text, and a "comment" that is no
    // list into an empty list.
    const auto video = JsonRecord::read<JOVVideoListsModel>(json::parse(
        R"({"game_id": 1001, "follow_num": 12, "follow_status": null, "comment": "not a list",
            "tag_name": ["仙侠", 3, null, {"a": 1}], "extra": "ignored"})"));
    EXPECT_EQ(video.game_id, Text("1001"));
    EXPECT_EQ(video.follow_num, Text("12"));
    EXPECT_EQ(video.follow_status.str(), "");
    EXPECT_EQ(video.video_url.str(), "");
    // A video without comments plays without bullet comments.
    EXPECT_TRUE(video.comment.empty());
    // Inside a list the number 3 also becomes text, while null and the object are left out: four
    // entries give two, in their order.
    EXPECT_EQ(video.tag_name, (std::vector<Text> { "仙侠", "3" }));
}
