/*
 * Ties the JSON keys of a listed pack to the record's text members for reading.
 */
#include "gift/JOVGiftListsArrModel.h"

const RecordFields<JOVGiftListsArrModel>& JOVGiftListsArrModel::jsonFields()
{
    using R = JOVGiftListsArrModel;
    // Built on the first call and shared afterwards; a new member needs its entry here to be read.
    static const RecordFields<R> fields {
        { "desribe", &R::desribe },
        { "digest", &R::digest },
        { "start_time", &R::start_time },
        { "end_time", &R::end_time },
        { "game_id", &R::game_id },
        { "geted", &R::geted },
        { "gift_id", &R::gift_id },
        { "giftbag_name", &R::giftbag_name },
        { "novice", &R::novice },
        { "remain_num", &R::remain_num },
        { "vip", &R::vip },
    };
    return fields;
}
