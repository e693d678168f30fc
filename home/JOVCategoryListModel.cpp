/*
 * Maps a category's two JSON keys to the members of the same names.
 */
#include "home/JOVCategoryListModel.h"

const RecordFields<JOVCategoryListModel>& JOVCategoryListModel::jsonFields()
{
    using R = JOVCategoryListModel;
    static const RecordFields<R> fields {
        { "category_id", &R::category_id },
        { "type_name", &R::type_name },
    };
    return fields;
}
