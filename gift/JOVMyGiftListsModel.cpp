/*
 * Ties the JSON keys of a gift record to the members that receive them; the table is built on the
 * first call and shared by later ones.
 */
#include "gift/JOVMyGiftListsModel.h"

const RecordFields<JOVMyGiftListsModel>& JOVMyGiftListsModel::jsonFields()
{
    using R = JOVMyGiftListsModel;
    static const RecordFields<R> fields {
        { "game_id", &R::game_id },
        { "game_name", &R::game_name },
        { "id", &R::gift_id },
        { "gift_name", &R::gift_name },
        { "novice", &R::novice },
        { "start_time", &R::start_time },
        { "end_time", &R::end_time },
        { "gift_version", &R::gift_version },
        { "icon", &R::icon },
    };
    return fields;
}
