/*
 * Pairs a rebate's keys with its members in a table built once; only "id" goes to a differently
 * named member, rebate_id.
 */
#include "game/JOVRebateListModel.h"

const RecordFields<JOVRebateListModel>& JOVRebateListModel::jsonFields()
{
    using R = JOVRebateListModel;
    static const RecordFields<R> fields {
        { "id", &R::rebate_id },
        { "game_name", &R::game_name },
        { "money", &R::money },
        { "ratio", &R::ratio },
        { "status", &R::status },
        { "type", &R::type },
    };
    return fields;
}
