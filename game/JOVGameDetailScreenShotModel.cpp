/*
 * Binds the JSON keys type and url to fields, in a table built once.
 */
#include "game/JOVGameDetailScreenShotModel.h"

const RecordFields<JOVGameDetailScreenShotModel>& JOVGameDetailScreenShotModel::jsonFields()
{
    using R = JOVGameDetailScreenShotModel;
    static const RecordFields<R> fields {
        { "type", &R::type },
        { "url", &R::url },
    };
    return fields;
}
