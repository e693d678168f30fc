#include "foundation/store/GameGetModelInfomation.h"

const RecordFields<GameGetModelInfomation>& GameGetModelInfomation::jsonFields()
{
    using R = GameGetModelInfomation;
    static const RecordFields<R> fields {
        { "model", &R::model },
        { "category_show", &R::category_show },
        { "discount_show", &R::discount_show },
        { "server_show", &R::server_show },
        { "rank_show", &R::rank_show },
        { "trade_show", &R::trade_show },
        { "video_show", &R::video_show },
        { "zhuanjin", &R::zhuanjin },
        { "real_register", &R::real_register },
        { "mcard_status", &R::mcard_status },
        { "vip_status", &R::vip_status },
        { "discount_entry", &R::discount_entry },
        { "forced_update", &R::forced_update },
    };
    return fields;
}
