/*
 * Lists the JSON keys with their equally named members in a function-local static, so the table is
 * built only once.
 */
#include "home/JOVSlideScrollModel.h"

const RecordFields<JOVSlideScrollModel>& JOVSlideScrollModel::jsonFields()
{
    using R = JOVSlideScrollModel;
    static const RecordFields<R> fields {
        { "data", &R::data },
        { "type", &R::type },
        { "title", &R::title },
        { "url", &R::url },
        { "game_id", &R::game_id },
        { "icon", &R::icon },
        { "target", &R::target },
    };
    return fields;
}
