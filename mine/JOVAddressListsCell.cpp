#include "mine/JOVAddressListsCell.h"

#include "foundation/store/ReceiveAddressModel.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVEmptyListLabel.h"
#include "foundation/ui/UILabelAttribute.h"
#include "mine/JOVRowParts.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVAddressListsCell::JOVAddressListsCell()
    : JOVBaseCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::none);
    setClipsToBounds(false);
    contentView().setClipsToBounds(false);
}

Label& JOVAddressListsCell::nameLab()
{
    if (!m_nameLab) {
        m_nameLab = View::make<Label>();
        labelText(*m_nameLab, "", hex("#333333"), fontPt(50));
        contentView().addSubview(m_nameLab);
        m_nameLab->anchors().left(parent().left(), w(30)).top(parent().top(), h(30)).right(parent().right(), -w(60)).height(h(60));
    }
    return *m_nameLab;
}

Label& JOVAddressListsCell::phoneLab()
{
    if (!m_phoneLab) {
        nameLab();
        m_phoneLab = View::make<Label>();
        labelText(*m_phoneLab, "", hex("#999999"), fontPt(44));
        contentView().addSubview(m_phoneLab);
        m_phoneLab->anchors()
            .top(of(m_nameLab).bottom())
            .left(of(m_nameLab).left())
            .right(of(m_nameLab).right())
            .height(of(m_nameLab).height());
    }
    return *m_phoneLab;
}

Label& JOVAddressListsCell::addressLab()
{
    if (!m_addressLab) {
        phoneLab();
        m_addressLab = View::make<Label>();
        labelText(*m_addressLab, "", hex("#666666"), fontPt(40));
        m_addressLab->setNumberOfLines(2);
        contentView().addSubview(m_addressLab);
        m_addressLab->anchors()
            .left(of(m_nameLab).left())
            .top(of(m_phoneLab).bottom())
            .bottom(parent().bottom())
            .right(parent().right(), -w(134));
    }
    return *m_addressLab;
}

ImageView& JOVAddressListsCell::arrowImgView()
{
    if (!m_arrowImgView)
        m_arrowImgView = JOVRowParts::addArrow(contentView());
    return *m_arrowImgView;
}

View& JOVAddressListsCell::lineView()
{
    if (!m_lineView)
        m_lineView = JOVRowParts::addBottomLine(contentView());
    return *m_lineView;
}

Label& JOVAddressListsCell::emptyLab()
{
    if (!m_emptyLab)
        m_emptyLab = JOVEmptyListLabel::addTo(contentView(), emptyText);
    return *m_emptyLab;
}

void JOVAddressListsCell::showEmpty()
{
    emptyLab().setHidden(false);
    // The parts of an address are absent from an empty row, or hidden when the row showed one.
    for (View* part : { static_cast<View*>(m_nameLab.get()), static_cast<View*>(m_phoneLab.get()), static_cast<View*>(m_addressLab.get()),
             static_cast<View*>(m_arrowImgView.get()), m_lineView.get() }) {
        if (part)
            part->setHidden(true);
    }
}

void JOVAddressListsCell::showAddress(const ReceiveAddressModel& address, bool isLastRow)
{
    if (m_emptyLab)
        m_emptyLab->setHidden(true);
    arrowImgView().setHidden(false);
    nameLab().setHidden(false);
    nameLab().setText(address.address_name.str());
    phoneLab().setHidden(false);
    phoneLab().setText(address.address_phone.str());
    addressLab().setHidden(false);
    addressLab().setText(address.consignee_address.str() + "-" + address.address_detail.str());
    lineView().setHidden(isLastRow);
}
