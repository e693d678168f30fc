#pragma once

#include "foundation/store/RecordField.h"

// The "data" object of "user/protocol": titles and addresses of the user agreement and the privacy
// policy, stored by the tab bar through JOVLoginInfoTools.
struct JOVUserProtocolModel {
    Text post_title {};
    Text url {};
    Text privacy_title {};
    Text privacy_url {};

    static const RecordFields<JOVUserProtocolModel>& jsonFields();
    friend bool operator==(const JOVUserProtocolModel&, const JOVUserProtocolModel&) = default;
};
