#pragma once

#include "foundation/store/RecordField.h"

// One article of a game, a row of the detail page's "活动" tab.
struct JOVGameDetailArticleModel {
    // The id that the article page is opened with.
    Text category_id {};
    // "公告", "资讯", "攻略" and "活动" have label colours of their own.
    Text category_name {};
    Text post_title {};

    static const RecordFields<JOVGameDetailArticleModel>& jsonFields();
    friend bool operator==(const JOVGameDetailArticleModel&, const JOVGameDetailArticleModel&) = default;
};
