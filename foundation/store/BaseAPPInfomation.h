#pragma once

#include "foundation/store/RecordField.h"

// The "data" object of "user/about_us": the app's name and logos, the newest version with its update
// link and text, customer service and one-tap login settings. Stored at launch by JOVLoginInfoTools.
struct BaseAPPInfomation {
    Text app_name {};
    Text app_login_logo {};
    Text app_copyright {};
    Text app_copyright_en {};
    Text ios_version {};
    // A link containing "plist" is an install manifest; any other is opened as it is.
    Text ios_app_download {};
    Text remark {};
    Text qq {};
    // "1": customer service opens the web page app_kzkf_url instead of a QQ chat.
    Text app_kzkf_switch {};
    Text app_kzkf_url {};
    Text yidun_login_switch {};
    Text yidun_business_id {};
    // Kept with the record; the app reads none of these.
    Text about_icon {};
    Text app_backgroup {};
    Text guide_1 {};
    Text guide_2 {};
    Text guide_3 {};
    Text icon {};
    Text network {};
    Text qq_group {};
    Text qq_group_key {};
    Text version {};
    Text version_name {};

    static const RecordFields<BaseAPPInfomation>& jsonFields();
    friend bool operator==(const BaseAPPInfomation&, const BaseAPPInfomation&) = default;
};
