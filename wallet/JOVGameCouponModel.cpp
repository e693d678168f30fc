/*
 * Ties the keys of a coupon reply to the model's members, in a table built on first use. Key and
 * member share a name except for "id", which fills coupon_id, the value a claim sends.
 */
#include "wallet/JOVGameCouponModel.h"

const RecordFields<JOVGameCouponModel>& JOVGameCouponModel::jsonFields()
{
    using R = JOVGameCouponModel;
    static const RecordFields<R> fields {
        { "coupon_game", &R::coupon_game },
        { "coupon_name", &R::coupon_name },
        { "end_time", &R::end_time },
        { "game_id", &R::game_id },
        { "id", &R::coupon_id },
        { "limit", &R::limit },
        { "limit_money", &R::limit_money },
        { "limit_num", &R::limit_num },
        { "mold", &R::mold },
        { "money", &R::money },
        { "receive_status", &R::receive_status },
        { "start_time", &R::start_time },
        { "type", &R::type },
    };
    return fields;
}
