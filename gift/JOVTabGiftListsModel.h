#pragma once

#include "foundation/store/RecordField.h"
#include "gift/JOVGiftListsArrModel.h"

#include <vector>

// One game's group in the "gift/gift" reply: the game shown in the section's header and its packs,
// one row each, in reply order.
struct JOVTabGiftListsModel {
    Text game_name {};
    // The name the header shows.
    Text relation_game_name {};
    Text game_id {};
    Text start_time {};
    Text end_time {};
    Text gbnum {};
    // The game's icon in the header.
    Text icon {};
    Text remain_num {};
    Text novice_num {};
    std::vector<JOVGiftListsArrModel> gblist {};

    static const RecordFields<JOVTabGiftListsModel>& jsonFields();
    friend bool operator==(const JOVTabGiftListsModel&, const JOVTabGiftListsModel&) = default;
};
