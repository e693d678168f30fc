#pragma once

#include "foundation/store/RecordField.h"

// One server opening of a game, a row of the detail page's "开服" tab.
struct JOVGameDetailServerModel {
    Text server_name {};
    // Unix seconds as text.
    Text start_time {};

    static const RecordFields<JOVGameDetailServerModel>& jsonFields();
    friend bool operator==(const JOVGameDetailServerModel&, const JOVGameDetailServerModel&) = default;
};
