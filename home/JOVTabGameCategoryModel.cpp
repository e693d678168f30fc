/*
 * Maps the JSON keys of a category game to the members that hold them, for JsonRecord to read.
 */
#include "home/JOVTabGameCategoryModel.h"

const RecordFields<JOVTabGameCategoryModel>& JOVTabGameCategoryModel::jsonFields()
{
    using R = JOVTabGameCategoryModel;
    // Built on the first call and then shared, so the returned reference stays valid.
    static const RecordFields<R> fields {
        { "game_id", &R::game_id },
        { "game_name", &R::game_name },
        { "icon", &R::icon },
        { "game_type_name", &R::game_type_name },
        { "game_size", &R::game_size },
        { "dow_num", &R::dow_num },
        { "sdk_version", &R::sdk_version },
        { "tag_name", &R::tag_name },
        { "features", &R::features },
        { "down_port", &R::down_port },
        { "relation_game_name", &R::relation_game_name },
    };
    return fields;
}
