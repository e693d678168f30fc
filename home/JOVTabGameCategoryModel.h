#pragma once

#include "foundation/store/RecordField.h"

#include <vector>

// A game of the categories page's right list.
struct JOVTabGameCategoryModel {
    Text game_id {};
    Text game_name {};
    Text icon {};
    Text game_type_name {};
    // "0MB" when the game has no package size to show.
    Text game_size {};
    // Downloads of a native game, players of an H5 game; "0" when there is no count to show.
    Text dow_num {};
    Text sdk_version {};
    std::vector<Text> tag_name {};
    Text features {};
    Text down_port {};
    Text relation_game_name {};

    static const RecordFields<JOVTabGameCategoryModel>& jsonFields();
    friend bool operator==(const JOVTabGameCategoryModel&, const JOVTabGameCategoryModel&) = default;
};
