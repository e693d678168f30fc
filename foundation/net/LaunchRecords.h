#pragma once

#include <nlohmann/json.hpp>

#include <string>

class SharedRecordRequest;

// The server's records that the launch asks for and the login store keeps: the feature switches
// ("game/getModel", which also decides the content mode), the app information ("user/about_us") and
// the agreements ("user/protocol", asked for once the tab bar shows). Each is read from the store
// where it is used; whatever needs one that has not come yet waits for it through these (see
// SharedRecordRequest), and so asks again for one whose request failed.
//
// One of each per environment. Main thread only.
class LaunchRecords {
public:
    LaunchRecords() = delete;

    static SharedRecordRequest& switches();
    static SharedRecordRequest& appInformation();
    static SharedRecordRequest& agreements();

    // The content mode that a switch record decides: its "model", or, when that is "3" (both
    // offered), its "default_show_sy_h5", where "0" or nothing means mobile games ("1").
    static std::string modelStatusFromSwitches(const nlohmann::json& data);
};
