/*
 * Maps four JSON keys to the fields of the same name through one table, built on the first call
 * and then shared.
 */
#include "game/JOVBalanceListModel.h"

const RecordFields<JOVBalanceListModel>& JOVBalanceListModel::jsonFields()
{
    using R = JOVBalanceListModel;
    static const RecordFields<R> fields {
        { "first_status", &R::first_status },
        { "first_discount", &R::first_discount },
        { "continue_status", &R::continue_status },
        { "continue_discount", &R::continue_discount },
    };
    return fields;
}
