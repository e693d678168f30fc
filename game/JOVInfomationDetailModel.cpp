/*
 * Pairs the keys of an article's record with the members of the same names.
 */
#include "game/JOVInfomationDetailModel.h"

const RecordFields<JOVInfomationDetailModel>& JOVInfomationDetailModel::jsonFields()
{
    using R = JOVInfomationDetailModel;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; a new member needs its own entry here.
    static const RecordFields<R> fields {
        { "article_url", &R::article_url },
        { "dow_num", &R::dow_num },
        { "down_status", &R::down_status },
        { "down_url", &R::down_url },
        { "features", &R::features },
        { "game_id", &R::game_id },
        { "game_name", &R::game_name },
        { "game_score", &R::game_score },
        { "game_size", &R::game_size },
        { "game_type_name", &R::game_type_name },
        { "icon", &R::icon },
        { "screenshot", &R::screenshot },
        { "tag_name", &R::tag_name },
    };
    return fields;
}
