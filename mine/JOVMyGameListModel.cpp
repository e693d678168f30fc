/*
 * Ties each JSON key of a game-list entry to the member it fills; the two names differ only for
 * "id", which goes into record_id, and isYunGame has no row here.
 */
#include "mine/JOVMyGameListModel.h"

const RecordFields<JOVMyGameListModel>& JOVMyGameListModel::jsonFields()
{
    using R = JOVMyGameListModel;
    static const RecordFields<R> fields {
        { "create_time", &R::create_time },
        { "features", &R::features },
        { "game_id", &R::game_id },
        { "game_name", &R::game_name },
        { "icon", &R::icon },
        { "id", &R::record_id },
        { "relation_game_id", &R::relation_game_id },
        { "relation_game_name", &R::relation_game_name },
        { "sdk_version", &R::sdk_version },
        { "total_play_time", &R::total_play_time },
        { "redirect_url", &R::redirect_url },
    };
    return fields;
}
