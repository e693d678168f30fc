/*
 * Pairs each JSON key of a game's detail record with the struct member that holds its value, in
 * one table shared by all callers.
 */
#include "game/JOVGameDetailModel.h"

const RecordFields<JOVGameDetailModel>& JOVGameDetailModel::jsonFields()
{
    using R = JOVGameDetailModel;
    // Static because the function returns a reference: the table is built on the first call and
    // lives until the program ends. A member added to the struct needs a row here as well, and the
    // compiler does not notice a missing row or a misspelt key.
    static const RecordFields<R> fields {
        { "article_count", &R::article_count },
        { "dow_num", &R::dow_num },
        { "down_port", &R::down_port },
        { "down_status", &R::down_status },
        { "down_url", &R::down_url },
        { "features", &R::features },
        { "game_id", &R::game_id },
        { "game_name", &R::game_name },
        { "relation_game_name", &R::relation_game_name },
        { "game_score", &R::game_score },
        { "game_size", &R::game_size },
        { "game_type_name", &R::game_type_name },
        { "gift_count", &R::gift_count },
        { "icon", &R::icon },
        { "is_collect", &R::is_collect },
        { "server_count", &R::server_count },
        { "sdk_version", &R::sdk_version },
        { "screen_type", &R::screen_type },
        { "fullscreen", &R::fullscreen },
        { "scheme", &R::scheme },
        { "introduction", &R::introduction },
        { "vip_table_pic", &R::vip_table_pic },
        { "discount_show_status", &R::discount_show_status },
        { "coupon_show_status", &R::coupon_show_status },
        { "is_cloud_game", &R::is_cloud_game },
        { "cloud_game_url", &R::cloud_game_url },
        { "tag_name", &R::tag_name },
        { "screenshot", &R::screenshot },
    };
    return fields;
}
