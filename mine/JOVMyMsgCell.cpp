/*
 * Draws one row either as a message card or as the empty list's text, by hiding one and showing
 * the other. The getters make their view on first use and put it in its parent, so the order of
 * first calls fixes which view lies on top. The dot is not switched by hiding: the white title
 * slides over it or away from it. showMessage sets every changing part anew, because cells are
 * reused.
 */
#include "mine/JOVMyMsgCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVEmptyListLabel.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "mine/JOVMyMessageModel.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

namespace {

int messageFontSize(int px)
{
    return whole(JOVToolClass::sizeWithPX(px));
}

} // namespace

JOVMyMsgCell::JOVMyMsgCell()
    : JOVBaseCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::none);
    // The table's grey shows between the cards.
    setBackgroundColor(Color::clear());
    contentView().setBackgroundColor(Color::clear());
}

// In the message centre's 250-pixel row the centred 220-pixel card leaves 15 above and 15 below,
// so 30 pixels of grey separate two cards.
View& JOVMyMsgCell::baseView()
{
    if (!m_baseView) {
        m_baseView = View::make();
        viewRadiusPT(*m_baseView, whole(w(30)), hex("#ffffff"));
        contentView().addSubview(m_baseView);
        m_baseView->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).centerY(parent().centerY()).height(h(220));
    }
    return *m_baseView;
}

View& JOVMyMsgCell::pointView()
{
    if (!m_pointView) {
        m_pointView = View::make();
        // The radius is half the side, and both scale by w, which keeps the dot round.
        viewRadiusPT(*m_pointView, whole(w(10)), hex("#FD6C3E"));
        baseView().addSubview(m_pointView);
        m_pointView->anchors().left(parent().left(), w(35)).top(parent().top(), h(30)).width(w(20)).height(w(20));
    }
    return *m_pointView;
}

// Opaque and above the dot, so that at the read position it covers the dot.
Label& JOVMyMsgCell::titelLab()
{
    if (!m_titelLab) {
        // Makes the dot first, so that the title is added above it and can anchor its centre line
        // to m_pointView.
        pointView();
        m_titelLab = View::make<Label>();
        labelText(*m_titelLab, "", hex("#666666"), messageFontSize(44), "PingFang-SC-Bold");
        m_titelLab->setBackgroundColor(hex("#ffffff"));
        baseView().addSubview(m_titelLab);
        m_titelLab->anchors().left(parent().left(), w(35)).right(parent().right(), -w(35)).centerY(of(m_pointView).centerY()).height(h(46));
    }
    return *m_titelLab;
}

Label& JOVMyMsgCell::contentLab()
{
    if (!m_contentLab) {
        m_contentLab = View::make<Label>();
        labelText(*m_contentLab, "", hex("#666666"), messageFontSize(38));
        m_contentLab->setNumberOfLines(2);
        baseView().addSubview(m_contentLab);
        m_contentLab->anchors().left(parent().left(), w(35)).right(parent().right(), -w(35)).centerY(parent().centerY(), h(10)).height(h(100));
    }
    return *m_contentLab;
}

Label& JOVMyMsgCell::timeLab()
{
    if (!m_timeLab) {
        m_timeLab = View::make<Label>();
        labelText(*m_timeLab, "", hex("#999999"), messageFontSize(34));
        baseView().addSubview(m_timeLab);
        m_timeLab->anchors().left(parent().left(), w(35)).right(parent().right(), -w(35)).bottom(parent().bottom(), -h(20)).height(h(34));
    }
    return *m_timeLab;
}

Label& JOVMyMsgCell::emptyLab()
{
    // Added to the content view, not the card, so hiding the card leaves it visible.
    if (!m_emptyLab)
        m_emptyLab = JOVEmptyListLabel::addTo(contentView(), emptyText);
    return *m_emptyLab;
}

void JOVMyMsgCell::showEmpty()
{
    baseView().setHidden(true);
    emptyLab().setHidden(false);
}

void JOVMyMsgCell::showMessage(const JOVMyMessageModel& message)
{
    emptyLab().setHidden(true);
    baseView().setHidden(false);
    // Shown for read messages too; the title's position decides whether it is seen.
    pointView().setHidden(false);

    auto& title = titelLab();
    title.setText(message.title.str());
    const bool unread = message.read_status == Text("0");
    title.setTextColor(hex(unread ? "#2089FE" : "#666666"));
    // The dot spans 35 to 55. An unread title starts at 78 and leaves it bare; a read title starts
    // at 35 and covers it.
    title.anchors().left(parent().left(), w(unread ? 78 : 35));

    timeLab().setText(message.create_time.str());

    // Only the suffix of a message that leads somewhere is blue.
    auto& body = contentLab();
    const std::string& content = message.content.str();
    if (message.jump_event == Text("1"))
        body.setAttributedText(JOVToolClass::mutAttStrWithBaseStr(content + "  点击查看>", "点击查看>", hex("#2089FE")));
    else if (message.jump_event == Text("2"))
        body.setAttributedText(JOVToolClass::mutAttStrWithBaseStr(content + "  去体验>", "去体验>", hex("#2089FE")));
    else
        body.setText(content);
}
