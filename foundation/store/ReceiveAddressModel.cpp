#include "foundation/store/ReceiveAddressModel.h"

const RecordFields<ReceiveAddressModel>& ReceiveAddressModel::jsonFields()
{
    using R = ReceiveAddressModel;
    static const RecordFields<R> fields {
        { "address_name", &R::address_name },
        { "address_phone", &R::address_phone },
        { "consignee_address", &R::consignee_address },
        { "address_detail", &R::address_detail },
    };
    return fields;
}
