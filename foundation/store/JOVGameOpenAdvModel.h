#pragma once

#include "foundation/store/RecordField.h"

// The "data" object of "game/open_adv": the launch advert, built by the splash screen from its reply
// and kept only as long as that screen.
struct JOVGameOpenAdvModel {
    // The advert image's address; empty means no advert.
    Text data {};
    // What a tap opens: "0" the web page `url`, "1" the detail page of `game_id`.
    Text type {};
    Text url {};
    Text title {};
    Text game_id {};
    // Carried by the reply; the app reads neither.
    Text target {};
    Text icon {};

    static const RecordFields<JOVGameOpenAdvModel>& jsonFields();
    friend bool operator==(const JOVGameOpenAdvModel&, const JOVGameOpenAdvModel&) = default;
};
