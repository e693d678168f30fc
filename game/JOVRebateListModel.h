#pragma once

#include "foundation/store/RecordField.h"

// A game's recharge rebate: one flat percentage, or a percentage per recharge threshold.
struct JOVRebateListModel {
    // The offer's id, from the key "id".
    Text rebate_id {};
    Text game_name {};
    // Thresholds in yuan, several joined by "/".
    Text money {};
    // Percentages: one for a flat rebate, else one per threshold, joined by "/".
    Text ratio {};
    // "0" a flat rebate of `ratio` percent; "1" tiered by `money`.
    Text status {};
    Text type {};

    static const RecordFields<JOVRebateListModel>& jsonFields();
    friend bool operator==(const JOVRebateListModel&, const JOVRebateListModel&) = default;
};
