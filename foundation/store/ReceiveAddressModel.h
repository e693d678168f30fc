#pragma once

#include "foundation/store/RecordField.h"

// The user's shipping address, nested in the user record under "receive_address".
struct ReceiveAddressModel {
    Text address_name {};
    Text address_phone {};
    Text consignee_address {};
    Text address_detail {};

    // All four given and not empty: an address short of one counts as no address at all.
    bool isComplete() const
    {
        return !address_name.isEmpty() && !address_phone.isEmpty() && !consignee_address.isEmpty() && !address_detail.isEmpty();
    }

    static const RecordFields<ReceiveAddressModel>& jsonFields();
    friend bool operator==(const ReceiveAddressModel&, const ReceiveAddressModel&) = default;
};
