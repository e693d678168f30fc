#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class Label;
}

struct JOVGameBillListsModel;

// One row of the game bill: game and time on the left, the amount ("-%@") and the method on the
// right, a grey line below unless it is the last row; or the empty list's "~空空如也~" below the row.
// Each subview is made on first access; each fill sets every one of them, so a reused row keeps
// nothing of what it showed before.
class JOVGameBillCell : public JOVBaseCell {
public:
    static constexpr const char* reuseIdentifier = "JOVGameBillCell";
    static constexpr const char* emptyText = "~空空如也~";

    JOVGameBillCell();
    std::string className() const override { return "JOVGameBillCell"; }

    platform::ui::Label& game_nameLab();
    platform::ui::Label& pay_timeLab();
    platform::ui::Label& pay_amountLab();
    platform::ui::Label& pay_wayLab();
    platform::ui::View& lineView();
    platform::ui::Label& emptyLab();

    void showPayment(const JOVGameBillListsModel& payment, bool isLast);
    void showEmpty();

private:
    std::shared_ptr<platform::ui::Label> m_game_nameLab;
    std::shared_ptr<platform::ui::Label> m_pay_timeLab;
    std::shared_ptr<platform::ui::Label> m_pay_amountLab;
    std::shared_ptr<platform::ui::Label> m_pay_wayLab;
    std::shared_ptr<platform::ui::View> m_lineView;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
};
