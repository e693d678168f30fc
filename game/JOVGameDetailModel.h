#pragma once

#include "foundation/store/RecordField.h"
#include "game/JOVGameDetailScreenShotModel.h"

#include <vector>

// One game as its detail page shows it: the "data" of "game/getdetail". Made anew for each reply and
// replaced whole.
struct JOVGameDetailModel {
    // Shown after "活动" on the tab strip.
    Text article_count {};
    // Downloads of a native game, players of an H5 game.
    Text dow_num {};
    Text down_port {};
    // "1": a package can be fetched.
    Text down_status {};
    Text down_url {};
    // One line of the game's features: the share text, and whether the introduction tab has a row.
    Text features {};
    Text game_id {};
    Text game_name {};
    Text relation_game_name {};
    Text game_score {};
    Text game_size {};
    Text game_type_name {};
    // Shown after "礼包" on the tab strip.
    Text gift_count {};
    Text icon {};
    // "1": the game is in the user's collection.
    Text is_collect {};
    // Shown after "开服" on the tab strip.
    Text server_count {};
    // GameSdkVersion: "2" native, "3" H5.
    Text sdk_version {};
    // An H5 game's orientation: "1" landscape.
    Text screen_type {};
    // An H5 game's full-screen flag.
    Text fullscreen {};
    // The installed native game's URL scheme, without "://".
    Text scheme {};
    // The long description of the introduction tab.
    Text introduction {};
    // Not empty: the game has a VIP table, and its header is taller.
    Text vip_table_pic {};
    Text discount_show_status {};
    Text coupon_show_status {};
    // "1": the game can be played in the cloud, at cloud_game_url.
    Text is_cloud_game {};
    Text cloud_game_url {};
    // At most three tags.
    std::vector<Text> tag_name {};
    std::vector<JOVGameDetailScreenShotModel> screenshot {};

    static const RecordFields<JOVGameDetailModel>& jsonFields();
    friend bool operator==(const JOVGameDetailModel&, const JOVGameDetailModel&) = default;
};
