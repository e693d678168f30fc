#pragma once

#include "foundation/store/ReceiveAddressModel.h"
#include "foundation/store/RecordField.h"

// The "data" object of "user/userinfo": the logged-in user's profile, balances, member card and
// shipping address, kept by JOVLoginInfoTools and refreshed after every login.
struct BaseUserInfomation {
    Text account {};
    Text balance {};
    Text bind_balance {};
    Text point {};
    Text email {};
    Text head_img {};
    Text idcard {};
    Text nickname {};
    Text phone {};
    Text real_name {};
    // Unread messages: the badge of the mine tab.
    Text tip_count {};
    Text user_id {};
    Text vip_level {};
    Text vip_status {};
    Text qq {};
    Text end_time {};
    Text mcard_name {};
    Text member_days {};
    // "0" no member card, "1" valid, "2" expired.
    Text member_status {};
    // "1" while a closure of the account is pending.
    Text is_unsubscribe {};
    // JSON key "receive_address".
    OptionalRecord<ReceiveAddressModel> addressModel {};

    static const RecordFields<BaseUserInfomation>& jsonFields();
    friend bool operator==(const BaseUserInfomation&, const BaseUserInfomation&) = default;
};
