/*
 * Shows one line of text in a coloured tag that is built once and given new text for each group.
 */
#include "home/ZHTabGameServerReusableView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

ZHTabGameServerReusableView::ZHTabGameServerReusableView()
{
    setBackgroundColor(hex("#ffffff"));
    m_timeLab = View::make<Label>();
    labelText(*m_timeLab, "", hex("#ffffff"), fontPt(40));
    m_timeLab->setTextAlignment(platform::graphics::TextAlignment::center);
    m_timeLab->setBackgroundColor(hex("#FF7E00"));
    // 35 is half of the tag's design height of 70, which makes the right end a half circle.
    roundCorners(*m_timeLab, w(35), platform::graphics::CornerMask::right());
    addSubview(m_timeLab);
    // The anchors refer to the parent, so the label is added first.
    m_timeLab->anchors().left(parent().left()).centerY(parent().centerY()).width(w(160)).height(h(70));
}

void ZHTabGameServerReusableView::setTabGameServerReusableViewWithTime(const std::string& time)
{
    m_timeLab->setText(time);
}
