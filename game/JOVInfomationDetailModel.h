#pragma once

#include "foundation/store/RecordField.h"
#include "game/JOVGameDetailScreenShotModel.h"

#include <vector>

// An article's record, the "data" of "article/articledetail": the address of its web page, and the
// game the article is about, which the article page does not show.
struct JOVInfomationDetailModel {
    Text article_url {};

    Text dow_num {};
    Text down_status {};
    Text down_url {};
    Text features {};
    Text game_id {};
    Text game_name {};
    Text game_score {};
    Text game_size {};
    Text game_type_name {};
    Text icon {};
    std::vector<JOVGameDetailScreenShotModel> screenshot {};
    std::vector<Text> tag_name {};

    static const RecordFields<JOVInfomationDetailModel>& jsonFields();
};
