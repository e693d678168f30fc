#pragma once

#include "foundation/store/RecordField.h"

#include <vector>

// One game in a list: of the feed's sections, the rankings, the categories and the search.
struct JOVRecGameListsModel {
    // The feed's lists open the detail page with it; recently played games open the H5 player.
    Text game_id {};
    // The rankings open the detail page with this one.
    Text id {};
    Text game_name {};
    // The name the ranking podium and rows show.
    Text relation_game_name {};
    // The icon's address.
    Text icon {};
    Text game_type_name {};
    // The current or next server and its opening time, shown joined.
    Text server_name {};
    Text server_time {};
    Text features {};
    std::vector<Text> tag_name {};
    // "1" when a package can be downloaded.
    Text down_status {};
    // GameSdkVersion.
    Text sdk_version {};
    // Downloads or players.
    Text dow_num {};
    Text game_size {};
    // Handed to the H5 game player: "1" plays in landscape.
    Text screen_type {};
    Text fullscreen {};
    // Carried; no screen reads them.
    Text down_url {};
    Text down_port {};
    Text relation_game_id {};

    static const RecordFields<JOVRecGameListsModel>& jsonFields();
    friend bool operator==(const JOVRecGameListsModel&, const JOVRecGameListsModel&) = default;
};
