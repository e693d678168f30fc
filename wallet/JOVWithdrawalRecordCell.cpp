/*
 * Builds and fills a table row that is either a withdrawal record in three columns or a centred
 * notice that there are none. The columns hang on one another from left to right, so asking for a
 * later one makes the earlier ones first. A fill sets the texts and then flips the hidden flags,
 * which lets one reused row go back and forth between the two looks.
 */
#include "wallet/JOVWithdrawalRecordCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/FormatText.h"
#include "foundation/ui/RowParts.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"
#include "wallet/JOVCashOutRecordModel.h"

using namespace platform::ui;
using namespace design;

JOVWithdrawalRecordCell::JOVWithdrawalRecordCell()
    : JOVBaseCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::none);
}

Label& JOVWithdrawalRecordCell::priceLab()
{
    if (!m_priceLab) {
        m_priceLab = RowParts::addLabel(contentView(), "#2089FE", 42);
        m_priceLab->anchors().left(parent().left(), w(40)).width(JOVDeviceFacts::screenBounds().width() * 0.36).top(parent().top()).bottom(parent().bottom());
    }
    return *m_priceLab;
}

Label& JOVWithdrawalRecordCell::timeLab()
{
    if (!m_timeLab) {
        // The left edge is the price label's right edge, so that label is fetched, and on first
        // use made, before this one is placed.
        auto& price = priceLab();
        m_timeLab = RowParts::addLabel(contentView(), "#999999", 42);
        m_timeLab->anchors().left(of(price.shared_from_this()).right()).width(JOVDeviceFacts::screenBounds().width() * 0.42).top(parent().top()).bottom(parent().bottom());
    }
    return *m_timeLab;
}

Label& JOVWithdrawalRecordCell::typeLab()
{
    if (!m_typeLab) {
        auto& time = timeLab();
        m_typeLab = RowParts::addLabel(contentView(), "#999999", 42);
        // No width of its own: price takes 36% and time 42% of the screen width, and on a row as
        // wide as the screen this gets the remaining 22% less the left margin.
        m_typeLab->anchors().left(of(time.shared_from_this()).right()).right(parent().right()).top(parent().top()).bottom(parent().bottom());
    }
    return *m_typeLab;
}

View& JOVWithdrawalRecordCell::lineView()
{
    if (!m_lineView) {
        m_lineView = RowParts::addBottomLine(contentView());
    }
    return *m_lineView;
}

Label& JOVWithdrawalRecordCell::emptyLab()
{
    if (!m_emptyLab) {
        m_emptyLab = View::make<Label>();
        labelText(*m_emptyLab, emptyText, hex("#D2D2D2"), fontPt(42));
        m_emptyLab->setTextAlignment(platform::graphics::TextAlignment::center);
        contentView().addSubview(m_emptyLab);
        m_emptyLab->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(400));
    }
    return *m_emptyLab;
}

void JOVWithdrawalRecordCell::showRecord(const JOVCashOutRecordModel& record)
{
    auto& price = priceLab();
    price.setText(FormatText::fill("¥%@", { record.apply_amount.str() }));
    // Green when the type contains the WeChat name anywhere, blue otherwise, an empty type
    // included. Chosen on each fill, since a reused row still has the last record's colour.
    const bool weChat = record.type.str().find("微信") != std::string::npos;
    price.setTextColor(hex(weChat ? "#4CBA3B" : "#2089FE"));
    timeLab().setText(record.create_time.str());
    typeLab().setText(record.type.str());
    for (View* shown : { static_cast<View*>(&price), static_cast<View*>(&timeLab()), static_cast<View*>(&typeLab()), &lineView() })
        shown->setHidden(false);
    emptyLab().setHidden(true);
}

void JOVWithdrawalRecordCell::showEmpty()
{
    for (View* hidden : { static_cast<View*>(&priceLab()), static_cast<View*>(&timeLab()), static_cast<View*>(&typeLab()), &lineView() })
        hidden->setHidden(true);
    emptyLab().setHidden(false);
}
