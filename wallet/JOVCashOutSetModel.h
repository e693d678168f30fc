#pragma once

#include "foundation/store/RecordField.h"

// The withdrawal settings of "cash_out/get_cash_out_set". Every switch counts only when it is "1";
// anything else, an absent value included, is off.
struct JOVCashOutSetModel {
    static constexpr char requestPath[] = "cash_out/get_cash_out_set";

    // "1": the withdrawal form offers Alipay.
    Text alipay_show {};
    // "1": the withdrawal form offers WeChat.
    Text weixin_show {};
    // The least amount and the fee in percent, shown in the withdrawal form's hint only.
    Text limit_money {};
    Text payment_fee {};
    // "1": the balance screen shows "提现".
    Text tx_status {};
    // "1": the balance screen shows "充值".
    Text app_recharge_switch {};

    // Whether one of the switches above is on.
    static bool isOn(const Text& value) { return value == Text("1"); }

    static const RecordFields<JOVCashOutSetModel>& jsonFields();
    friend bool operator==(const JOVCashOutSetModel&, const JOVCashOutSetModel&) = default;
};
