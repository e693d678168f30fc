#pragma once

#include "foundation/store/RecordField.h"
#include "game/JOVBalanceListModel.h"
#include "game/JOVRebateListModel.h"
#include "home/JOVWelfareListModel.h"

#include <vector>

// What "game/get_game_welfare" says of one game's offers. The rebate page shows only the first
// element of each list.
struct JOVGameRebateModel {
    std::vector<JOVRebateListModel> rebate_list {};
    std::vector<JOVWelfareListModel> welfare_list {};
    std::vector<JOVBalanceListModel> balance_list {};

    static const RecordFields<JOVGameRebateModel>& jsonFields();
    friend bool operator==(const JOVGameRebateModel&, const JOVGameRebateModel&) = default;
};
