#include "gift/JOVGiftDetailModel.h"

const RecordFields<JOVGiftDetailModel>& JOVGiftDetailModel::jsonFields()
{
    using R = JOVGiftDetailModel;
    static const RecordFields<R> fields {
        { "gift_id", &R::gift_id },
        { "giftbag_name", &R::giftbag_name },
        { "remain_num", &R::remain_num },
        { "novice_num", &R::novice_num },
        { "digest", &R::digest },
        { "desribe", &R::desribe },
        { "start_time", &R::start_time },
        { "end_time", &R::end_time },
        { "received", &R::received },
        { "vip", &R::vip },
        { "novice", &R::novice },
    };
    return fields;
}
