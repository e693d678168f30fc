/*
 * Pairs every data member of a feed video record with a JSON key of the same spelling, the two
 * lists among them.
 */
#include "video/JOVVideoListsModel.h"

// A member added to the struct joins its defaulted comparison by itself, but has no JSON key until
// it gets a row here.
const RecordFields<JOVVideoListsModel>& JOVVideoListsModel::jsonFields()
{
    using R = JOVVideoListsModel;
    // Built once, on the first call; being static, it outlives the call, so the returned reference
    // stays valid.
    static const RecordFields<R> fields {
        { "comment_num", &R::comment_num },
        { "dow_num", &R::dow_num },
        { "down_port", &R::down_port },
        { "down_status", &R::down_status },
        { "follow_num", &R::follow_num },
        { "follow_status", &R::follow_status },
        { "features", &R::features },
        { "game_id", &R::game_id },
        { "game_name", &R::game_name },
        { "game_size", &R::game_size },
        { "game_type_name", &R::game_type_name },
        { "icon", &R::icon },
        { "relation_game_name", &R::relation_game_name },
        { "sdk_version", &R::sdk_version },
        { "server_name", &R::server_name },
        { "server_time", &R::server_time },
        { "video_cover", &R::video_cover },
        { "video_url", &R::video_url },
        { "comment", &R::comment },
        { "tag_name", &R::tag_name },
    };
    return fields;
}
