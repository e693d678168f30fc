#pragma once

#include "foundation/store/RecordField.h"

// One gift pack: a row of a game's gift list, and the pack of the gift page.
struct JOVGiftDetailModel {
    // Sent as "gift_id" to claim the pack or show its page.
    Text gift_id {};
    Text giftbag_name {};
    // Codes left and codes in all.
    Text remain_num {};
    Text novice_num {};
    // What the pack holds, and how to use it.
    Text digest {};
    Text desribe {};
    // Unix seconds as text; an end_time of "0" means no end.
    Text start_time {};
    Text end_time {};
    // "1" once the user has claimed the pack; novice is then the claimed code.
    Text received {};
    // The least VIP level that may claim it.
    Text vip {};
    Text novice {};

    static const RecordFields<JOVGiftDetailModel>& jsonFields();
    friend bool operator==(const JOVGiftDetailModel&, const JOVGiftDetailModel&) = default;
};
