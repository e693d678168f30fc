#pragma once

#include "foundation/store/RecordField.h"

// One game of the user's lists: a cloud game, a recently played game or a collected one. The list
// entry's own id ("id") is what a deletion names; the game's id opens its detail page.
struct JOVMyGameListModel {
    Text create_time {};
    // A short line about the game, shown on the recently played row.
    Text features {};
    Text game_id {};
    Text game_name {};
    Text icon {};
    // The list entry's id, from "id"; absent when the server sent none, and then nothing to delete.
    Text record_id {};
    Text relation_game_id {};
    Text relation_game_name {};
    Text sdk_version {};
    // Minutes played, cloud games only.
    Text total_play_time {};
    // The cloud game's page.
    Text redirect_url {};
    // Set by the cloud list on each of its games; never read from the reply.
    bool isYunGame { false };

    static const RecordFields<JOVMyGameListModel>& jsonFields();
    friend bool operator==(const JOVMyGameListModel&, const JOVMyGameListModel&) = default;
};
