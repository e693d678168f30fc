/*
 * Makes each view of the row inside its own accessor, on the first call, and hands back the same
 * view on later ones. An accessor first calls the accessor of the view it is anchored to, so the
 * page may ask for them in any order: desribeBtn leads through remain_numLab and giftbag_nameLab
 * to baseView. Taps go out through onDesribe and onReceive.
 */
#include "game/JOVGiftTableViewCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "game/JOVEmptyRowLabel.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

namespace {

// The claim button's size and margins, which the name's right edge keeps clear of.
double receiveRight()
{
    return w(30);
}

double receiveWidth()
{
    return w(176);
}

} // namespace

View& JOVGiftTableViewCell::baseView()
{
    if (!m_baseView) {
        m_baseView = View::make();
        viewRadiusPT(*m_baseView, whole(w(20)), hex("#F8F8F8"));
        contentView().addSubview(m_baseView);
        // The card holds its rows by fixed heights: from the top, 50 + 50 for the name, 24 + 36
        // for the codes left and 26 + 38 for the contents make 224 of the 254, leaving 30 below. A
        // taller row needs a taller card.
        m_baseView->anchors()
            .left(parent().left(), w(30))
            .right(parent().right(), -w(30))
            .centerY(parent().centerY())
            .height(h(254));
    }
    return *m_baseView;
}

Label& JOVGiftTableViewCell::giftbag_nameLab()
{
    if (!m_giftbagNameLab) {
        m_giftbagNameLab = View::make<Label>();
        m_giftbagNameLab->setTextColor(hex("#333333"));
        m_giftbagNameLab->setFont(platform::graphics::Font::named("Helvetica-Bold", w(44)));
        baseView().addSubview(m_giftbagNameLab);
        // The right inset is 30 + 176 + 30 = 236: the button's margin, its width and a gap of 30,
        // so a long name ends before the button.
        m_giftbagNameLab->anchors()
            .left(parent().left(), w(44))
            .top(parent().top(), h(50))
            .right(parent().right(), -(receiveRight() + receiveWidth() + w(30)))
            .height(h(50));
    }
    return *m_giftbagNameLab;
}

Label& JOVGiftTableViewCell::remain_numLab()
{
    if (!m_remainNumLab) {
        // Makes the name label first, since the anchors below refer to m_giftbagNameLab, which is
        // null until then.
        giftbag_nameLab();
        m_remainNumLab = View::make<Label>();
        labelText(*m_remainNumLab, "", hex("#999999"), whole(w(34)));
        baseView().addSubview(m_remainNumLab);
        // No width: the label is as wide as its text.
        m_remainNumLab->anchors().left(of(m_giftbagNameLab).left()).top(of(m_giftbagNameLab).bottom(), h(24)).height(h(36));
    }
    return *m_remainNumLab;
}

Button& JOVGiftTableViewCell::desribeBtn()
{
    if (!m_desribeBtn) {
        remain_numLab();
        m_desribeBtn = View::make<Button>();
        buttonTitle(*m_desribeBtn, "使用说明 ＞", whole(w(34)), hex("#2089FE"));
        // The callback is looked up at the tap, not here, so it may be set after the button is
        // made; with none set, a tap does nothing.
        m_desribeBtn->addAction([this] {
            if (onDesribe)
                onDesribe(*m_desribeBtn);
        });
        baseView().addSubview(m_desribeBtn);
        m_desribeBtn->anchors()
            .left(of(m_remainNumLab).right(), w(40))
            .centerY(of(m_remainNumLab).centerY())
            .width(w(220))
            .height(h(34));
    }
    return *m_desribeBtn;
}

Label& JOVGiftTableViewCell::digestLab()
{
    if (!m_digestLab) {
        // This one call makes both labels that the anchors below use, because remain_numLab makes
        // the name label itself.
        remain_numLab();
        m_digestLab = View::make<Label>();
        labelText(*m_digestLab, "", hex("#999999"), whole(w(34)));
        m_digestLab->setNumberOfLines(1);
        baseView().addSubview(m_digestLab);
        // Runs nearly the card's full width, under the claim button: that ends at 60 + 70 = 130
        // from the top, and this line starts at 186.
        m_digestLab->anchors()
            .left(of(m_giftbagNameLab).left())
            .right(parent().right(), -w(30))
            .top(of(m_remainNumLab).bottom(), h(26))
            .height(h(38));
    }
    return *m_digestLab;
}

Button& JOVGiftTableViewCell::receiveBtn()
{
    if (!m_receiveBtn) {
        m_receiveBtn = View::make<Button>();
        buttonTitle(*m_receiveBtn, "", whole(w(40)), hex("#ffffff"));
        m_receiveBtn->setBackgroundColor(hex("#2089FE"));
        // 35 is half the button's height of 70, which rounds its ends; change the two together.
        buttonRadiusPT(*m_receiveBtn, whole(w(35)));
        m_receiveBtn->addAction([this] {
            if (onReceive)
                onReceive(*m_receiveBtn);
        });
        baseView().addSubview(m_receiveBtn);
        m_receiveBtn->anchors()
            .top(parent().top(), h(60))
            .right(parent().right(), -receiveRight())
            .width(receiveWidth())
            .height(h(70));
    }
    return *m_receiveBtn;
}

Label& JOVGiftTableViewCell::emptyLab()
{
    // Goes straight on the content view and not through baseView(), so asking for this label does
    // not make the grey card.
    if (!m_emptyLab)
        m_emptyLab = JOVEmptyRowLabel::addTo(contentView(), "~暂无礼包~");
    return *m_emptyLab;
}
