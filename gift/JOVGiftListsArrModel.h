#pragma once

#include "foundation/store/RecordField.h"

// One pack of a game's group in the "gift/gift" reply.
struct JOVGiftListsArrModel {
    Text desribe {};
    // The pack's contents: the row's second line.
    Text digest {};
    Text start_time {};
    Text end_time {};
    Text game_id {};
    Text geted {};
    // Sent with a claim and handed to the pack's page.
    Text gift_id {};
    // The row's title.
    Text giftbag_name {};
    // The code the user holds for this pack; empty until the user claims it.
    Text novice {};
    Text remain_num {};
    // The least VIP level that may claim it, a whole number as text.
    Text vip {};

    static const RecordFields<JOVGiftListsArrModel>& jsonFields();
    friend bool operator==(const JOVGiftListsArrModel&, const JOVGiftListsArrModel&) = default;
};
