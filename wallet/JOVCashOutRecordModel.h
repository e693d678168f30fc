#pragma once

#include "foundation/store/RecordField.h"

// One withdrawal application of "cash_out/cash_out_record", shown as sent.
struct JOVCashOutRecordModel {
    Text apply_amount {};
    Text create_time {};
    // The method as display text; a WeChat payout's contains "微信".
    Text type {};
    // Kept, not shown.
    Text status {};

    static const RecordFields<JOVCashOutRecordModel>& jsonFields();
    friend bool operator==(const JOVCashOutRecordModel&, const JOVCashOutRecordModel&) = default;
};
