#pragma once

#include "foundation/store/RecordField.h"

// A game category of the categories page's left column.
struct JOVCategoryListModel {
    // "0" for the page's own "全部" entry.
    Text category_id {};
    Text type_name {};

    static const RecordFields<JOVCategoryListModel>& jsonFields();
    friend bool operator==(const JOVCategoryListModel&, const JOVCategoryListModel&) = default;
};
