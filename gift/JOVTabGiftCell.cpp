/*
 * Builds the parts of a gift row on demand, either the grey panel with its name, contents and
 * button or the placeholder text. Each accessor makes its view once, keeps it in a member and
 * returns the same one afterwards, so a reused cell does not gain second copies. An accessor whose
 * view is placed against another first calls that one's accessor: the contents need the name, the
 * name needs the button, and all three need the panel.
 */
#include "gift/JOVTabGiftCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

namespace {

int rowFontSize(int px)
{
    return whole(JOVToolClass::sizeWithPX(px));
}

} // namespace

JOVTabGiftCell::JOVTabGiftCell()
    : JOVBaseCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::none);
}

View& JOVTabGiftCell::baseView()
{
    if (!m_baseView) {
        m_baseView = View::make();
        viewRadiusPT(*m_baseView, whole(h(20)), hex("#F2F2F2"));
        contentView().addSubview(m_baseView);
        // Centred with a fixed height and not pinned to top and bottom, so that any extra row
        // height becomes the gap between panels.
        m_baseView->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).height(h(150)).centerY(parent().centerY());
    }
    return *m_baseView;
}

Button& JOVTabGiftCell::receiveBtn()
{
    if (!m_receiveBtn) {
        m_receiveBtn = View::make<Button>();
        buttonTitle(*m_receiveBtn, "领取", rowFontSize(38), hex("#ffffff"));
        // 35 is half the button's height of 70, which rounds its ends fully.
        buttonRadiusPT(*m_receiveBtn, whole(h(35)));
        m_receiveBtn->setBackgroundColor(hex("#018EFE"));
        baseView().addSubview(m_receiveBtn);
        m_receiveBtn->anchors().right(parent().right(), -w(40)).centerY(parent().centerY()).width(w(154)).height(h(70));
    }
    return *m_receiveBtn;
}

Label& JOVTabGiftCell::gift_nameLab()
{
    if (!m_gift_nameLab) {
        // Its right edge is set by the button, which must come first in the panel.
        receiveBtn();
        m_gift_nameLab = View::make<Label>();
        labelText(*m_gift_nameLab, "", hex("#333333"), rowFontSize(40));
        baseView().addSubview(m_gift_nameLab);
        m_gift_nameLab->anchors()
            .left(parent().left(), w(40))
            .top(parent().top(), h(20))
            .right(of(m_receiveBtn).left(), -w(50))
            .height(h(58));
    }
    return *m_gift_nameLab;
}

Label& JOVTabGiftCell::contentLab()
{
    if (!m_contentLab) {
        // Called for its effect: the anchors below use m_gift_nameLab, which is null until this
        // has run.
        gift_nameLab();
        m_contentLab = View::make<Label>();
        labelText(*m_contentLab, "", hex("#949494"), rowFontSize(34));
        baseView().addSubview(m_contentLab);
        // Measured from the panel's top, the name ends at 20 + 58 = 78 and this label at 78 + 10 +
        // 50 = 138, within the panel's 150.
        m_contentLab->anchors()
            .left(of(m_gift_nameLab).left())
            .right(of(m_gift_nameLab).right())
            .top(of(m_gift_nameLab).bottom(), h(10))
            .height(h(50));
    }
    return *m_contentLab;
}

Label& JOVTabGiftCell::emptyLab()
{
    if (!m_emptyLab) {
        m_emptyLab = View::make<Label>();
        labelText(*m_emptyLab, emptyText, hex("#D2D2D2"), rowFontSize(42));
        m_emptyLab->setTextAlignment(platform::graphics::TextAlignment::center);
        // Goes straight into the content view, so that an empty list's row can show the text
        // without creating the grey panel.
        contentView().addSubview(m_emptyLab);
        m_emptyLab->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(400));
    }
    return *m_emptyLab;
}
