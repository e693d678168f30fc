#pragma once

#include "foundation/store/RecordField.h"
#include "game/JOVInfomationListModel.h"
#include "home/JOVADVDicModel.h"
#include "home/JOVRecGameListsModel.h"

#include <vector>

// The home index, the "data" of "game/index": everything the recommend feed shows.
struct JOVGameIndexModel {
    // The "活动公告" section.
    std::vector<JOVInfomationListModel> article {};
    // The ticker under the banners.
    std::vector<JOVInfomationListModel> gonggao {};
    std::vector<JOVRecGameListsModel> hot {};
    std::vector<JOVRecGameListsModel> news {};
    // Mobile-game cards in mode "1", the H5 grid in mode "2".
    std::vector<JOVRecGameListsModel> recommend {};
    // The H5 games the logged-in user played lately.
    std::vector<JOVRecGameListsModel> recent_play {};
    OptionalRecord<JOVADVDicModel> advDicModel {};

    static const RecordFields<JOVGameIndexModel>& jsonFields();
    friend bool operator==(const JOVGameIndexModel&, const JOVGameIndexModel&) = default;
};
