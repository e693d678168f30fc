#pragma once

#include "foundation/store/RecordField.h"

// One coupon of "game/get_coupon". Every comparison the page makes is of exact texts, so a field the
// reply left out matches neither "0" nor "1".
struct JOVGameCouponModel {
    Text coupon_game {};
    Text coupon_name {};
    Text end_time {};
    Text game_id {};
    // Reply key "id"; sent with a claim.
    Text coupon_id {};
    Text limit {};
    // The least payment it serves; "0" none.
    Text limit_money {};
    // Claims left; "0" shows no count.
    Text limit_num {};
    // "0" words the scope as sent (all games when empty); anything else in title marks.
    Text mold {};
    Text money {};
    // "1" claimed by this user.
    Text receive_status {};
    Text start_time {};
    Text type {};

    static const RecordFields<JOVGameCouponModel>& jsonFields();
    friend bool operator==(const JOVGameCouponModel&, const JOVGameCouponModel&) = default;
};
