#pragma once

#include "foundation/net/RequestTypes.h"

// What the app adds to every request, read anew from the store, the bundle and the device at each
// call, and signed over the whole set:
// - "token" and "user_id" only when both the stored token and the stored login's user id are not
//   empty; otherwise neither, and whatever the caller gave under those keys is sent as given;
// - "sdk_version" "2", "promote_id", "equipment_num", "equipment_num_idfa", "deviceInfo",
//   "device_name", "app_version", "phone_name";
// - "model", the stored content mode, only when it is not empty;
// - "md5_sign" last.
// A common entry replaces the caller's entry of the same key. The avatar upload carries a smaller
// set (forAvatarUpload).
//
// Main thread only.
class CommonRequestParameters {
public:
    CommonRequestParameters() = delete;

    // The caller's parameters (left unchanged) with the common entries and the signature.
    static RequestParameters forRequest(const RequestParameters& callerParameters);
    // The avatar upload's own set: "token" and "user_id" under the same condition, "sdk_version",
    // "promote_id", "equipment_num", "deviceInfo", "model" always (empty when none is stored), and
    // "md5_sign".
    static RequestParameters forAvatarUpload();
};
