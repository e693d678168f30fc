#include "foundation/store/BaseLoginInfo.h"

const RecordFields<BaseLoginInfo>& BaseLoginInfo::jsonFields()
{
    using R = BaseLoginInfo;
    static const RecordFields<R> fields {
        { "account", &R::account },
        { "password", &R::password },
        { "balance", &R::balance },
        { "head_img", &R::head_img },
        { "nickname", &R::nickname },
        { "token", &R::token },
        { "user_id", &R::user_id },
        { "is_register", &R::is_register },
    };
    return fields;
}
