/*
 * Maps a game's JSON keys to the members of the same names, in one table built on the first call
 * and shared by all records.
 */
#include "home/JOVRecGameListsModel.h"

const RecordFields<JOVRecGameListsModel>& JOVRecGameListsModel::jsonFields()
{
    using R = JOVRecGameListsModel;
    // A new member also needs an entry here to be part of the mapping. "game_id" and "id" are
    // separate entries, and neither fills in for the other.
    static const RecordFields<R> fields {
        { "game_id", &R::game_id },
        { "id", &R::id },
        { "game_name", &R::game_name },
        { "relation_game_name", &R::relation_game_name },
        { "icon", &R::icon },
        { "game_type_name", &R::game_type_name },
        { "server_name", &R::server_name },
        { "server_time", &R::server_time },
        { "features", &R::features },
        { "tag_name", &R::tag_name },
        { "down_status", &R::down_status },
        { "sdk_version", &R::sdk_version },
        { "dow_num", &R::dow_num },
        { "game_size", &R::game_size },
        { "screen_type", &R::screen_type },
        { "fullscreen", &R::fullscreen },
        { "down_url", &R::down_url },
        { "down_port", &R::down_port },
        { "relation_game_id", &R::relation_game_id },
    };
    return fields;
}
