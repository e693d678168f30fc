/*
 * Binds the JSON keys server_name and start_time to fields, in a table built once.
 */
#include "game/JOVGameDetailServerModel.h"

const RecordFields<JOVGameDetailServerModel>& JOVGameDetailServerModel::jsonFields()
{
    using R = JOVGameDetailServerModel;
    static const RecordFields<R> fields {
        { "server_name", &R::server_name },
        { "start_time", &R::start_time },
    };
    return fields;
}
