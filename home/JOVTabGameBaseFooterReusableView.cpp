/*
 * Puts a white strip with rounded bottom corners at the top of the footer and a centred label in
 * the space below it; the section decides only the label's text.
 */
#include "home/JOVTabGameBaseFooterReusableView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVTabGameBaseFooterReusableView::JOVTabGameBaseFooterReusableView()
{
    auto strip = View::make();
    strip->setBackgroundColor(hex("#ffffff"));
    roundCorners(*strip, w(20), platform::graphics::CornerMask::bottom());
    contentView().addSubview(strip);
    // Starting h(3) above the footer and h(20) high, the strip ends h(17) below the top, where the
    // label begins.
    strip->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(parent().top(), -h(3)).height(h(20));

    m_titleLab = View::make<Label>();
    labelText(*m_titleLab, "", hex("#999999"), whole(JOVToolClass::sizeWithPX(34)));
    m_titleLab->setTextAlignment(platform::graphics::TextAlignment::center);
    contentView().addSubview(m_titleLab);
    m_titleLab->anchors().left(parent().left()).right(parent().right()).top(of(strip).bottom()).bottom(parent().bottom());
}

void JOVTabGameBaseFooterReusableView::setTabGameFooterReusableViewWithData(FeedSectionType section)
{
    // The empty text matters too: it clears the line from a footer that served the articles
    // before.
    m_titleLab->setText(section == FeedSectionType::article ? endOfListText : "");
}
