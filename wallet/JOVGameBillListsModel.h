#pragma once

#include "foundation/store/RecordField.h"

// One game payment of "user/myorder", shown as sent.
struct JOVGameBillListsModel {
    Text game_name {};
    Text pay_amount {};
    Text pay_way {};
    Text pay_time {};
    // Kept, not shown.
    Text sdk_version {};

    static const RecordFields<JOVGameBillListsModel>& jsonFields();
    friend bool operator==(const JOVGameBillListsModel&, const JOVGameBillListsModel&) = default;
};
