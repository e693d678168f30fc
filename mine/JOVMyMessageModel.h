#pragma once

#include "foundation/store/RecordField.h"

// One message of the "user/get_tip_lists" reply. The server keeps the read state; the app never
// changes it.
struct JOVMyMessageModel {
    Text title {};
    Text content {};
    // A display text, shown as sent.
    Text create_time {};
    // "0" unread, anything else read.
    Text read_status {};
    // "1" opens the coupons page, "2" a game's detail page, anything else nothing.
    Text jump_event {};
    // The game of a "2" message, in the server's old numbering: sent as "tip_game_id".
    Text game_id {};

    static const RecordFields<JOVMyMessageModel>& jsonFields();
    friend bool operator==(const JOVMyMessageModel&, const JOVMyMessageModel&) = default;
};
