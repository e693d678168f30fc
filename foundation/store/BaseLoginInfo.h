#pragma once

#include "foundation/store/RecordField.h"

// The "data" object of a login reply (every way of logging in, registration, the real-name step,
// password set and change), kept by JOVLoginInfoTools. The token that counts is the one stored
// apart, not this record's copy.
struct BaseLoginInfo {
    Text account {};
    Text password {};
    Text balance {};
    Text head_img {};
    Text nickname {};
    Text token {};
    Text user_id {};
    Text is_register {};

    static const RecordFields<BaseLoginInfo>& jsonFields();
    friend bool operator==(const BaseLoginInfo&, const BaseLoginInfo&) = default;
};
