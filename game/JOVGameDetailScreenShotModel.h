#pragma once

#include "foundation/store/RecordField.h"

// One picture of a game's screenshot strip, in the order the server sends them.
struct JOVGameDetailScreenShotModel {
    // "1" a narrow (portrait) picture; any other value a wide (landscape) one.
    Text type {};
    // Only an http or https address is loaded.
    Text url {};

    static const RecordFields<JOVGameDetailScreenShotModel>& jsonFields();
    friend bool operator==(const JOVGameDetailScreenShotModel&, const JOVGameDetailScreenShotModel&) = default;
};
