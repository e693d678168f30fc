/*
 * Ties each JSON key of a bill record to the model member of the same name, in a table built on
 * first use.
 */
#include "wallet/JOVGameBillListsModel.h"

const RecordFields<JOVGameBillListsModel>& JOVGameBillListsModel::jsonFields()
{
    using R = JOVGameBillListsModel;
    static const RecordFields<R> fields {
        { "game_name", &R::game_name },
        { "pay_amount", &R::pay_amount },
        { "pay_way", &R::pay_way },
        { "pay_time", &R::pay_time },
        { "sdk_version", &R::sdk_version },
    };
    return fields;
}
