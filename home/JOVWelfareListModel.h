#pragma once

#include "foundation/store/RecordField.h"

// The recharge offers of one game: its rebate, its first and later recharge discounts, and the same
// discounts in bound coins, with the game's own card facts. An item of the discount list and of the
// rebate page's "welfare_list". A status field is "1" when its discount applies; discounts are in 折
// (tenths of the full price), the rebate in percent.
struct JOVWelfareListModel {
    Text continue_discount {};
    Text continue_status {};
    Text first_discount {};
    Text first_status {};
    Text game_name {};
    // The offer's id, from the key "id".
    Text welfare_id {};
    Text type {};
    Text bind_recharge_discount {};
    Text dow_num {};
    Text game_id {};
    Text game_size {};
    Text game_type_name {};
    Text icon {};
    Text ratio {};
    Text relation_game_id {};
    // The name that the discount card shows.
    Text relation_game_name {};
    Text bind_first_status {};
    Text bind_first_discount {};
    Text bind_continue_status {};
    Text bind_continue_discount {};

    static const RecordFields<JOVWelfareListModel>& jsonFields();
    friend bool operator==(const JOVWelfareListModel&, const JOVWelfareListModel&) = default;
};
