#include "home/JOVTabGameBaseZiXunReusableView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "home/FeedCard.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVTabGameBaseZiXunReusableView::JOVTabGameBaseZiXunReusableView()
{
    setBackgroundColor(Color::clear());
    auto card = FeedCard::addCard(contentView(), h(3));
    roundCorners(*card, w(20), platform::graphics::CornerMask::top());

    auto title = View::make<Label>();
    labelText(*title, "活动公告", hex("#333333"), whole(JOVToolClass::sizeWithPX(48)), "Helvetica-Bold");
    contentView().addSubview(title);
    title->anchors().left(parent().left(), w(58 + 49 + 24)).top(parent().top(), h(38)).width(w(300)).height(h(50));

    auto more = View::make<Button>();
    buttonTitle(*more, "更多", whole(JOVToolClass::sizeWithPX(40)), hex("#999999"));
    more->addAction([this] { clickMoreBtn(); });
    contentView().addSubview(more);
    more->anchors().right(parent().right(), -w(30)).centerY(of(title).centerY()).width(w(164)).height(h(50));
}

void JOVTabGameBaseZiXunReusableView::clickMoreBtn() const
{
    if (m_block)
        m_block();
}
