#include "foundation/store/JOVGameOpenAdvModel.h"

const RecordFields<JOVGameOpenAdvModel>& JOVGameOpenAdvModel::jsonFields()
{
    using R = JOVGameOpenAdvModel;
    static const RecordFields<R> fields {
        { "data", &R::data },
        { "type", &R::type },
        { "url", &R::url },
        { "title", &R::title },
        { "game_id", &R::game_id },
        { "target", &R::target },
        { "icon", &R::icon },
    };
    return fields;
}
