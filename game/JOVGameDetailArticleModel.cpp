/*
 * Ties each JSON key to its member in one table, built on the first call and shared afterwards.
 */
#include "game/JOVGameDetailArticleModel.h"

const RecordFields<JOVGameDetailArticleModel>& JOVGameDetailArticleModel::jsonFields()
{
    using R = JOVGameDetailArticleModel;
    static const RecordFields<R> fields {
        { "category_id", &R::category_id },
        { "category_name", &R::category_name },
        { "post_title", &R::post_title },
    };
    return fields;
}
