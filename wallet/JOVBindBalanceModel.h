#pragma once

#include "foundation/store/RecordField.h"

// One game's bound coins in "user/bind_list", shown as sent.
struct JOVBindBalanceModel {
    Text game_name {};
    Text bind_balance {};
    // The game's icon address.
    Text icon {};
    // Carried, not shown.
    Text sdk_version {};

    static const RecordFields<JOVBindBalanceModel>& jsonFields();
    friend bool operator==(const JOVBindBalanceModel&, const JOVBindBalanceModel&) = default;
};
