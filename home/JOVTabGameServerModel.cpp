/*
 * Pairs each JSON key of a server record with the member that takes its value, for use by the
 * generic record reading.
 */
#include "home/JOVTabGameServerModel.h"

const RecordFields<JOVTabGameServerModel>& JOVTabGameServerModel::jsonFields()
{
    using R = JOVTabGameServerModel;
    // Built on the first call and shared afterwards, so returning a reference is sound. A new
    // member needs its own entry here.
    static const RecordFields<R> fields {
        { "dow_num", &R::dow_num },
        { "game_id", &R::game_id },
        { "game_name", &R::game_name },
        { "game_type_name", &R::game_type_name },
        { "icon", &R::icon },
        { "relation_game_id", &R::relation_game_id },
        { "relation_game_name", &R::relation_game_name },
        { "server_name", &R::server_name },
        { "server_id", &R::server_id },
        { "start_time", &R::start_time },
        { "down_status", &R::down_status },
        { "notice_status", &R::notice_status },
        { "tag_name", &R::tag_name },
    };
    return fields;
}
