#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class Label;
}

struct JOVCashOutRecordModel;

// One row of the withdrawal records: amount, time and method across the row over a grey line, or the
// empty list's "~暂无提现记录~". Each subview is made on first access; each fill sets every one of
// them, so a reused row keeps nothing of what it showed before.
class JOVWithdrawalRecordCell : public JOVBaseCell {
public:
    static constexpr const char* reuseIdentifier = "JOVWithdrawalRecordCell";
    static constexpr const char* emptyText = "~暂无提现记录~";

    JOVWithdrawalRecordCell();
    std::string className() const override { return "JOVWithdrawalRecordCell"; }

    platform::ui::Label& priceLab();
    platform::ui::Label& timeLab();
    platform::ui::Label& typeLab();
    platform::ui::View& lineView();
    platform::ui::Label& emptyLab();

    void showRecord(const JOVCashOutRecordModel& record);
    void showEmpty();

private:
    std::shared_ptr<platform::ui::Label> m_priceLab;
    std::shared_ptr<platform::ui::Label> m_timeLab;
    std::shared_ptr<platform::ui::Label> m_typeLab;
    std::shared_ptr<platform::ui::View> m_lineView;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
};
