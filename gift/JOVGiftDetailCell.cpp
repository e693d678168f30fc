/*
 * One cell class for the different rows of a pack's detail page: icon, name, remaining number and
 * claim button, or a bar with the code and its copy button, or a block of text. The accessors make
 * their views on first use and first call those their anchors depend on. hideAll() makes and hides
 * the whole set, after which a row shows just the views it needs.
 */
#include "gift/JOVGiftDetailCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

namespace {

// Scales a design size and makes it whole, for the setters here that take whole-point sizes.
int detailFontSize(int px)
{
    return whole(JOVToolClass::sizeWithPX(px));
}

} // namespace

JOVGiftDetailCell::JOVGiftDetailCell()
    : JOVBaseCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::none);
}

ImageView& JOVGiftDetailCell::iconView()
{
    if (!m_iconView) {
        m_iconView = View::make<ImageView>();
        m_iconView->setBackgroundColor(hex("#F2F2F2"));
        imageViewRadiusPT(*m_iconView, whole(h(18)));
        contentView().addSubview(m_iconView);
        m_iconView->anchors().left(parent().left(), w(30)).centerY(parent().centerY()).width(w(124)).height(h(124));
    }
    return *m_iconView;
}

Button& JOVGiftDetailCell::receiveBtn()
{
    if (!m_receiveBtn) {
        m_receiveBtn = View::make<Button>();
        buttonTitle(*m_receiveBtn, "领取", detailFontSize(40), hex("#ffffff"));
        m_receiveBtn->setBackgroundColor(hex("#2089FE"));
        buttonRadiusPT(*m_receiveBtn, whole(h(42)));
        contentView().addSubview(m_receiveBtn);
        m_receiveBtn->anchors().right(parent().right(), -w(30)).centerY(parent().centerY()).width(w(194)).height(h(84));
    }
    return *m_receiveBtn;
}

Label& JOVGiftDetailCell::nameLab()
{
    if (!m_nameLab) {
        // Placed between the icon and the button, which come first.
        iconView();
        receiveBtn();
        m_nameLab = View::make<Label>();
        m_nameLab->setTextColor(hex("#333333"));
        // Made by name at the exact scaled size, not through the whole-point setters.
        m_nameLab->setFont(platform::graphics::Font::named("Helvetica-Bold", JOVToolClass::sizeWithPX(44)));
        contentView().addSubview(m_nameLab);
        m_nameLab->anchors()
            .top(of(m_iconView).top(), h(10))
            .left(of(m_iconView).right(), w(30))
            .right(of(m_receiveBtn).left(), -w(20))
            .height(h(56));
    }
    return *m_nameLab;
}

Label& JOVGiftDetailCell::remain_numLab()
{
    if (!m_remain_numLab) {
        // Brings the icon and the claim button with it, as the name is placed between them; this
        // label then takes both side edges from the name.
        nameLab();
        m_remain_numLab = View::make<Label>();
        labelText(*m_remain_numLab, "", hex("#949494"), detailFontSize(34));
        contentView().addSubview(m_remain_numLab);
        // In scaled design pixels from the icon's top, the name runs from 10 to 66 and this label
        // from 76 to 120, which keeps both within the icon's 124.
        m_remain_numLab->anchors()
            .left(of(m_nameLab).left())
            .right(of(m_nameLab).right())
            .top(of(m_nameLab).bottom(), h(10))
            .height(h(44));
    }
    return *m_remain_numLab;
}

View& JOVGiftDetailCell::baseView()
{
    if (!m_baseView) {
        // Needed for the left edge alone: the bar lines up with the icon even in a row where the
        // icon is hidden.
        iconView();
        m_baseView = View::make();
        viewRadiusPT(*m_baseView, whole(h(10)), hex("#F2F2F2"));
        contentView().addSubview(m_baseView);
        m_baseView->anchors().left(of(m_iconView).left()).right(parent().right(), -w(70)).top(parent().top()).height(h(80));
    }
    return *m_baseView;
}

Button& JOVGiftDetailCell::copyyBtn()
{
    if (!m_copyyBtn) {
        m_copyyBtn = View::make<Button>();
        buttonTitle(*m_copyyBtn, "复制", detailFontSize(40), hex("#ffffff"));
        m_copyyBtn->setBackgroundColor(hex("#2089FE"));
        // Goes into the bar, not the content view, so it is hidden along with the bar and takes
        // its full height.
        baseView().addSubview(m_copyyBtn);
        m_copyyBtn->anchors().right(parent().right()).top(parent().top()).bottom(parent().bottom()).width(w(164));
    }
    return *m_copyyBtn;
}

Label& JOVGiftDetailCell::noviceLab()
{
    if (!m_noviceLab) {
        // Its right edge is set by the copy button, which must come first in the bar.
        copyyBtn();
        m_noviceLab = View::make<Label>();
        labelText(*m_noviceLab, "", hex("#949494"), detailFontSize(34));
        baseView().addSubview(m_noviceLab);
        m_noviceLab->anchors()
            .left(parent().left(), w(38))
            .top(parent().top())
            .bottom(parent().bottom())
            .right(of(m_copyyBtn).left(), -w(88));
    }
    return *m_noviceLab;
}

Label& JOVGiftDetailCell::contentLab()
{
    if (!m_contentLab) {
        m_contentLab = View::make<Label>();
        labelText(*m_contentLab, "", hex("#222222"), detailFontSize(38));
        m_contentLab->setNumberOfLines(0);
        contentView().addSubview(m_contentLab);
        // No height is set here; setContentHeight() gives it, and the text stays centred in the
        // row.
        m_contentLab->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).centerY(parent().centerY());
    }
    return *m_contentLab;
}

// Passes through every accessor, so all eight views exist afterwards. The code label and copy
// button are hidden by themselves as well as through their bar, so a row that shows a code must
// unhide all three. Texts, colours and actions are left as they were.
void JOVGiftDetailCell::hideAll()
{
    for (View* each : std::initializer_list<View*> { &iconView(), &nameLab(), &remain_numLab(), &receiveBtn(), &baseView(),
             &noviceLab(), &copyyBtn(), &contentLab() })
        each->setHidden(true);
}

void JOVGiftDetailCell::setContentHeight(double height)
{
    // The accessor makes the label if need be, so the height may be set before any text. The
    // layout request after it lets the new height take effect.
    contentLab().anchors().height(height);
    contentView().setNeedsLayout();
}
