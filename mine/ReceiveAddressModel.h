#pragma once

#include "foundation/store/RecordField.h"

// The user's shipping address, nested in the user record under "receive_address".
struct ReceiveAddressModel {
    Text address_name {};
    Text address_phone {};
    Text consignee_address {};
    Text address_detail {};

    static const RecordFields<ReceiveAddressModel>& jsonFields();
    friend bool operator==(const ReceiveAddressModel&, const ReceiveAddressModel&) = default;
};
