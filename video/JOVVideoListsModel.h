#pragma once

#include "foundation/store/RecordField.h"

#include <vector>

// One video of the feed, as "game/video_list" and "game/follow_list" hand it out: the game it shows
// and the clip. A pager tells records apart by `game_id` alone.
struct JOVVideoListsModel {
    Text comment_num {};
    Text dow_num {};
    Text down_port {};
    Text down_status {};
    Text follow_num {};
    // "1" while the user likes the game.
    Text follow_status {};
    Text features {};
    Text game_id {};
    Text game_name {};
    Text game_size {};
    Text game_type_name {};
    // The address of the game's icon.
    Text icon {};
    Text relation_game_name {};
    // "3" for a game played in the browser, else a game to download.
    Text sdk_version {};
    // The game's newest server and when it opens.
    Text server_name {};
    Text server_time {};
    Text video_cover {};
    Text video_url {};
    // The bullet comments of the clip.
    std::vector<Text> comment {};
    // The game's tags; a page shows the first three that fit.
    std::vector<Text> tag_name {};

    static const RecordFields<JOVVideoListsModel>& jsonFields();
    friend bool operator==(const JOVVideoListsModel&, const JOVVideoListsModel&) = default;
};
