#pragma once

#include "foundation/store/RecordField.h"

// One of the user's gifts in the "user/gift" reply, claimed or expired.
struct JOVMyGiftListsModel {
    Text game_id {};
    Text game_name {};
    // JSON key "id": what "gift/deleteGift" takes.
    Text gift_id {};
    Text gift_name {};
    // The activation code.
    Text novice {};
    // The validity, as display texts exactly as sent.
    Text start_time {};
    Text end_time {};
    Text gift_version {};
    // The game's icon.
    Text icon {};

    static const RecordFields<JOVMyGiftListsModel>& jsonFields();
    friend bool operator==(const JOVMyGiftListsModel&, const JOVMyGiftListsModel&) = default;
};
