/*
 * Makes the parts of an account settings row on demand. An accessor that finds its member empty
 * builds and styles the view, adds it to the content view and pins it there; later calls return
 * that same view in the state it was left in. Nothing here hides or clears a part, so the caller
 * does that when a row is reused.
 */
#include "mine/JOVAccountSetCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "mine/JOVRowParts.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVAccountSetCell::JOVAccountSetCell()
    : JOVBaseCell(reuseIdentifier)
{
}

Label& JOVAccountSetCell::leftTitleLab()
{
    if (!m_leftTitleLab) {
        m_leftTitleLab = View::make<Label>();
        labelText(*m_leftTitleLab, "", hex("#222222"), fontPt(42));
        contentView().addSubview(m_leftTitleLab);
        m_leftTitleLab->anchors().left(parent().left(), w(30)).top(parent().top()).bottom(parent().bottom()).width(w(300));
    }
    return *m_leftTitleLab;
}

Label& JOVAccountSetCell::rightTitleLab()
{
    if (!m_rightTitleLab) {
        // The anchors below start at the left label's edge, so that label has to exist and sit in
        // the content view first, even when a caller asks for this one alone.
        leftTitleLab();
        m_rightTitleLab = View::make<Label>();
        labelText(*m_rightTitleLab, "", hex("#222222"), fontPt(40));
        m_rightTitleLab->setTextAlignment(platform::graphics::TextAlignment::right);
        contentView().addSubview(m_rightTitleLab);
        // The title ends at 30 + 300 = 330, so this text runs from there to 66 before the right
        // edge.
        m_rightTitleLab->anchors()
            .left(of(m_leftTitleLab).right())
            .right(parent().right(), -w(66))
            .top(parent().top())
            .bottom(parent().bottom());
    }
    return *m_rightTitleLab;
}

ImageView& JOVAccountSetCell::arrowImgView()
{
    if (!m_arrowImgView)
        m_arrowImgView = JOVRowParts::addArrow(contentView());
    return *m_arrowImgView;
}

ImageView& JOVAccountSetCell::headImgView()
{
    if (!m_headImgView) {
        m_headImgView = View::make<ImageView>();
        // 49 is half of the 98 by 98 frame set below, which rounds the square to a circle.
        imageViewRadiusPT(*m_headImgView, whole(w(49)));
        contentView().addSubview(m_headImgView);
        m_headImgView->anchors().right(parent().right(), -w(66)).centerY(parent().centerY()).width(w(98)).height(w(98));
    }
    return *m_headImgView;
}

View& JOVAccountSetCell::lineView()
{
    if (!m_lineView)
        m_lineView = JOVRowParts::addBottomLine(contentView());
    return *m_lineView;
}

Button& JOVAccountSetCell::exitBtn()
{
    if (!m_exitBtn) {
        m_exitBtn = View::make<Button>();
        buttonTitle(*m_exitBtn, "退出登录", fontPt(42), hex("#333333"));
        // 57 is half the height of 114, so the ends become half circles; change the two together.
        buttonRadiusPT(*m_exitBtn, whole(h(57)), hex("#DDDDDD"), whole(w(3)));
        contentView().addSubview(m_exitBtn);
        m_exitBtn->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).centerY(parent().centerY()).height(h(114));
    }
    return *m_exitBtn;
}
