/*
 * Ties the reply's three list keys to their fields, in one table built on first call.
 */
#include "game/JOVGameRebateModel.h"

const RecordFields<JOVGameRebateModel>& JOVGameRebateModel::jsonFields()
{
    using R = JOVGameRebateModel;
    static const RecordFields<R> fields {
        { "rebate_list", &R::rebate_list },
        { "welfare_list", &R::welfare_list },
        { "balance_list", &R::balance_list },
    };
    return fields;
}
