#pragma once

#include "foundation/store/RecordField.h"

#include <vector>

// One server of the open-server lists.
struct JOVTabGameServerModel {
    // Not shown on these pages.
    Text dow_num {};
    // A tap on the server opens the detail page with it.
    Text game_id {};
    Text game_name {};
    Text game_type_name {};
    Text icon {};
    Text relation_game_id {};
    // The name the tiles and rows show.
    Text relation_game_name {};
    Text server_name {};
    // Sent with the reminder request.
    Text server_id {};
    // Shown as sent.
    Text start_time {};
    // "1" when the game has a package to download.
    Text down_status {};
    // "1" while the user's start reminder for this server is set.
    Text notice_status {};
    std::vector<Text> tag_name {};

    static const RecordFields<JOVTabGameServerModel>& jsonFields();
    friend bool operator==(const JOVTabGameServerModel&, const JOVTabGameServerModel&) = default;
};
