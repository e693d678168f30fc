/*
 * Pairs the JSON keys with the fields of the same names, in a static table built once and returned
 * by reference.
 */
#include "wallet/JOVCashOutRecordModel.h"

const RecordFields<JOVCashOutRecordModel>& JOVCashOutRecordModel::jsonFields()
{
    using R = JOVCashOutRecordModel;
    static const RecordFields<R> fields {
        { "apply_amount", &R::apply_amount },
        { "create_time", &R::create_time },
        { "type", &R::type },
        { "status", &R::status },
    };
    return fields;
}
