#include "game/JOVGameDetailHeaderView.h"

#include "foundation/ui/DesignUnits.h"

using namespace platform::ui;
using namespace design;

JOVGameDetailHeaderView::JOVGameDetailHeaderView(Rect frame)
    : JOVBaseView(frame)
{
    setBackgroundColor(Color::clear());
    m_card = View::make();
    m_card->setBackgroundColor(hex("#ffffff"));
    m_card->layer().cornerRadius = w(30);
    m_card->layer().maskedCorners = platform::graphics::CornerMask::top();
    addSubview(m_card);
}

void JOVGameDetailHeaderView::setGameDetailHeadViewWithData(const JOVGameDetailModel& model)
{
    m_model = model;
}

void JOVGameDetailHeaderView::layoutSubviews()
{
    JOVBaseView::layoutSubviews();
    m_card->setFrame(bounds());
}
