#include "foundation/store/BaseUserInfomation.h"

const RecordFields<BaseUserInfomation>& BaseUserInfomation::jsonFields()
{
    using R = BaseUserInfomation;
    static const RecordFields<R> fields {
        { "account", &R::account },
        { "balance", &R::balance },
        { "bind_balance", &R::bind_balance },
        { "point", &R::point },
        { "email", &R::email },
        { "head_img", &R::head_img },
        { "idcard", &R::idcard },
        { "nickname", &R::nickname },
        { "phone", &R::phone },
        { "real_name", &R::real_name },
        { "tip_count", &R::tip_count },
        { "user_id", &R::user_id },
        { "vip_level", &R::vip_level },
        { "vip_status", &R::vip_status },
        { "qq", &R::qq },
        { "end_time", &R::end_time },
        { "mcard_name", &R::mcard_name },
        { "member_days", &R::member_days },
        { "member_status", &R::member_status },
        { "is_unsubscribe", &R::is_unsubscribe },
        { "receive_address", &R::addressModel },
    };
    return fields;
}
