/*
 * Pairs the JSON keys with the fields of the same names; a switch whose key no longer matches
 * stays unfilled and so counts as off.
 */
#include "wallet/JOVCashOutSetModel.h"

const RecordFields<JOVCashOutSetModel>& JOVCashOutSetModel::jsonFields()
{
    using R = JOVCashOutSetModel;
    static const RecordFields<R> fields {
        { "alipay_show", &R::alipay_show },
        { "weixin_show", &R::weixin_show },
        { "limit_money", &R::limit_money },
        { "payment_fee", &R::payment_fee },
        { "tx_status", &R::tx_status },
        { "app_recharge_switch", &R::app_recharge_switch },
    };
    return fields;
}
