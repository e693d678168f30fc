#pragma once

#include "foundation/store/RecordField.h"

// The "data" object of "game/getModel": the feature switches, stored at launch by JOVLoginInfoTools.
// A switch is on when it is "1"; anything else, absent or "" included, is off.
struct GameGetModelInfomation {
    // The content offered: "1" mobile games, "2" H5 games, "3" both.
    Text model {};
    Text category_show {};
    Text discount_show {};
    Text server_show {};
    Text rank_show {};
    Text trade_show {};
    Text video_show {};
    Text zhuanjin {};
    // "0": registration skips the real-name step.
    Text real_register {};
    Text mcard_status {};
    Text vip_status {};
    Text discount_entry {};
    Text forced_update {};

    static const RecordFields<GameGetModelInfomation>& jsonFields();
    friend bool operator==(const GameGetModelInfomation&, const GameGetModelInfomation&) = default;
};
