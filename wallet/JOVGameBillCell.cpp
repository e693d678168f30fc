/*
 * Builds and fills a table row that shows either one payment, in two lines of two labels, or the
 * placeholder. The name label is the fixed point: the time hangs below it, the amount stands to
 * its right, and the payment way takes its sides from the amount and its height in the row from
 * the time. Each accessor therefore makes the labels it is anchored to first, and the fill methods
 * may call them in whatever order.
 */
#include "wallet/JOVGameBillCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/FormatText.h"
#include "foundation/ui/RowParts.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVEmptyListLabel.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"
#include "wallet/JOVGameBillListsModel.h"

using namespace platform::ui;
using namespace design;

JOVGameBillCell::JOVGameBillCell()
    : JOVBaseCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::none);
}

Label& JOVGameBillCell::game_nameLab()
{
    if (!m_game_nameLab) {
        m_game_nameLab = RowParts::addLabel(contentView(), "#222222", 42);
        m_game_nameLab->anchors().left(parent().left(), w(50)).top(parent().top(), h(35)).width(JOVDeviceFacts::screenBounds().width() * 0.6).height(h(50));
    }
    return *m_game_nameLab;
}

Label& JOVGameBillCell::pay_timeLab()
{
    if (!m_pay_timeLab) {
        game_nameLab();
        m_pay_timeLab = RowParts::addLabel(contentView(), "#999999", 30);
        // The name ends at 35 + 50 = 85 units, so the time starts at 100 and ends at 134.
        m_pay_timeLab->anchors().left(of(m_game_nameLab).left()).width(of(m_game_nameLab).width()).top(of(m_game_nameLab).bottom(), h(15)).height(h(34));
    }
    return *m_pay_timeLab;
}

Label& JOVGameBillCell::pay_amountLab()
{
    if (!m_pay_amountLab) {
        game_nameLab();
        m_pay_amountLab = RowParts::addLabel(contentView(), "#FF7E00", 42);
        m_pay_amountLab->setTextAlignment(platform::graphics::TextAlignment::right);
        // Shares the name's vertical centre, 35 + 25 = 60 units from the top, so the two stay on
        // one line.
        m_pay_amountLab->anchors().left(of(m_game_nameLab).right()).right(parent().right(), -w(50)).centerY(of(m_game_nameLab).centerY()).height(h(50));
    }
    return *m_pay_amountLab;
}

Label& JOVGameBillCell::pay_wayLab()
{
    if (!m_pay_wayLab) {
        // Both labels must exist before the anchors below: the amount gives the left and right
        // edges, the time the vertical centre.
        pay_timeLab();
        pay_amountLab();
        m_pay_wayLab = RowParts::addLabel(contentView(), "#999999", 30);
        m_pay_wayLab->setTextAlignment(platform::graphics::TextAlignment::right);
        m_pay_wayLab->anchors().left(of(m_pay_amountLab).left()).right(of(m_pay_amountLab).right()).centerY(of(m_pay_timeLab).centerY()).height(h(34));
    }
    return *m_pay_wayLab;
}

View& JOVGameBillCell::lineView()
{
    if (!m_lineView) {
        m_lineView = RowParts::addBottomLine(contentView());
    }
    return *m_lineView;
}

Label& JOVGameBillCell::emptyLab()
{
    if (!m_emptyLab)
        m_emptyLab = JOVEmptyListLabel::addTo(contentView(), emptyText);
    return *m_emptyLab;
}

// Fills the labels and makes them visible again, as a reused cell may last have been the
// placeholder.
void JOVGameBillCell::showPayment(const JOVGameBillListsModel& payment, bool isLast)
{
    game_nameLab().setText(payment.game_name.str());
    pay_timeLab().setText(payment.pay_time.str());
    // The minus sign is added here, so an amount sent as "30" is shown as "-30".
    pay_amountLab().setText(FormatText::fill("-%@", { payment.pay_amount.str() }));
    pay_wayLab().setText(payment.pay_way.str());
    for (View* shown : { static_cast<View*>(m_game_nameLab.get()), static_cast<View*>(m_pay_timeLab.get()),
             static_cast<View*>(m_pay_amountLab.get()), static_cast<View*>(m_pay_wayLab.get()) })
        shown->setHidden(false);
    // Set on every fill, in both directions: a reused cell that was the last row must get its line
    // back elsewhere.
    lineView().setHidden(isLast);
    emptyLab().setHidden(true);
}

void JOVGameBillCell::showEmpty()
{
    // Going through the accessors makes any label that is still absent, so this also works on a
    // cell that has never shown a payment.
    for (View* hidden : { static_cast<View*>(&game_nameLab()), static_cast<View*>(&pay_timeLab()),
             static_cast<View*>(&pay_amountLab()), static_cast<View*>(&pay_wayLab()), &lineView() })
        hidden->setHidden(true);
    emptyLab().setHidden(false);
}
