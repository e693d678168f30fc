/*
 * Lists which JSON key fills which field of a message; here each key is spelled exactly like its
 * member.
 */
#include "mine/JOVMyMessageModel.h"

const RecordFields<JOVMyMessageModel>& JOVMyMessageModel::jsonFields()
{
    using R = JOVMyMessageModel;
    static const RecordFields<R> fields {
        { "title", &R::title },
        { "content", &R::content },
        { "create_time", &R::create_time },
        { "read_status", &R::read_status },
        { "jump_event", &R::jump_event },
        { "game_id", &R::game_id },
    };
    return fields;
}
