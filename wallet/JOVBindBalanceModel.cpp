/*
 * Pairs each JSON key with its field in one static table, built on the first call and then shared.
 */
#include "wallet/JOVBindBalanceModel.h"

const RecordFields<JOVBindBalanceModel>& JOVBindBalanceModel::jsonFields()
{
    using R = JOVBindBalanceModel;
    static const RecordFields<R> fields {
        { "game_name", &R::game_name },
        { "bind_balance", &R::bind_balance },
        { "icon", &R::icon },
        { "sdk_version", &R::sdk_version },
    };
    return fields;
}
