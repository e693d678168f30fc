/*
 * Pairs each JSON key with the member of the same name in one static table, built on the first
 * call and handed out by reference from then on.
 */
#include "home/JOVSearchModel.h"

const RecordFields<JOVSearchModel>& JOVSearchModel::jsonFields()
{
    using R = JOVSearchModel;
    static const RecordFields<R> fields {
        { "game_id", &R::game_id },
        { "game_name", &R::game_name },
        { "gift_id", &R::gift_id },
        { "giftbag_name", &R::giftbag_name },
        { "article_id", &R::article_id },
        { "post_title", &R::post_title },
        { "sdk_version", &R::sdk_version },
        { "is_search", &R::is_search },
        { "relation_game_name", &R::relation_game_name },
    };
    return fields;
}
