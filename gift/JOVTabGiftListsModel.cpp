/*
 * Ties the JSON keys of one game's group to its members, under the same names; gblist is a list of
 * records, so one read of the group also covers its packs.
 */
#include "gift/JOVTabGiftListsModel.h"

const RecordFields<JOVTabGiftListsModel>& JOVTabGiftListsModel::jsonFields()
{
    using R = JOVTabGiftListsModel;
    static const RecordFields<R> fields {
        { "game_name", &R::game_name },
        { "relation_game_name", &R::relation_game_name },
        { "game_id", &R::game_id },
        { "start_time", &R::start_time },
        { "end_time", &R::end_time },
        { "gbnum", &R::gbnum },
        { "icon", &R::icon },
        { "remain_num", &R::remain_num },
        { "novice_num", &R::novice_num },
        { "gblist", &R::gblist },
    };
    return fields;
}
