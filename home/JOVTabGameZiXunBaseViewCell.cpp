#include "home/JOVTabGameZiXunBaseViewCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "game/JOVInfomationListModel.h"
#include "home/FeedCard.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVTabGameZiXunBaseViewCell::JOVTabGameZiXunBaseViewCell()
{
    setBackgroundColor(Color::clear());
    auto card = FeedCard::addCard(contentView());
    m_emptyLab = FeedCard::addEmptyLabel(*card, emptyText);

    m_postTitleLab = View::make<Label>();
    labelText(*m_postTitleLab, "", hex("#333333"), whole(JOVToolClass::sizeWithPX(42)), "Helvetica-Bold");
    m_postTitleLab->setNumberOfLines(2);
    card->addSubview(m_postTitleLab);
    m_postTitleLab->anchors().left(parent().left(), w(30)).right(parent().right(), -w(10)).centerY(parent().centerY()).height(h(120));

    m_createTimeLab = View::make<Label>();
    labelText(*m_createTimeLab, "", hex("#999999"), whole(JOVToolClass::sizeWithPX(32)));
    m_createTimeLab->setTextAlignment(platform::graphics::TextAlignment::right);
    card->addSubview(m_createTimeLab);
    m_createTimeLab->anchors().right(of(m_postTitleLab).right()).bottom(of(m_postTitleLab).bottom()).width(w(200)).height(h(40));
}

void JOVTabGameZiXunBaseViewCell::setTabGameZiXunBaseViewCellWithModel(const JOVInfomationListModel& model)
{
    const bool empty = model.post_title.isEmpty() || model.article_id.isEmpty();
    m_emptyLab->setHidden(!empty);
    m_postTitleLab->setHidden(empty);
    m_createTimeLab->setHidden(empty);
    if (empty)
        return;
    m_postTitleLab->setText(model.post_title.str());
    m_createTimeLab->setText(model.create_time.str());
}
