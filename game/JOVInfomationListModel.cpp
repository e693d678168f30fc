/*
 * Pairs the keys of a listed article with the members of the same names, in a table built once.
 */
#include "game/JOVInfomationListModel.h"

const RecordFields<JOVInfomationListModel>& JOVInfomationListModel::jsonFields()
{
    using R = JOVInfomationListModel;
    static const RecordFields<R> fields {
        { "article_id", &R::article_id },
        { "create_time", &R::create_time },
        { "post_title", &R::post_title },
        { "thumbnail", &R::thumbnail },
    };
    return fields;
}
