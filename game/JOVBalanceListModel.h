#pragma once

#include "foundation/store/RecordField.h"

// A game's discounts on recharges paid in bound coins. A status is "1" when its discount applies;
// discounts are in 折 (tenths of the full price).
struct JOVBalanceListModel {
    Text first_status {};
    Text first_discount {};
    Text continue_status {};
    Text continue_discount {};

    static const RecordFields<JOVBalanceListModel>& jsonFields();
    friend bool operator==(const JOVBalanceListModel&, const JOVBalanceListModel&) = default;
};
