/*
 * Builds the card, bar and two labels once, with a clear bar and empty texts, and gives them
 * colour and words when a section is set. Both labels hang on the bar, so moving it moves them
 * too.
 */
#include "home/JOVTabGameBaseHotNewReusableView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "home/FeedCard.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVTabGameBaseHotNewReusableView::JOVTabGameBaseHotNewReusableView()
{
    auto card = FeedCard::addCard(contentView(), h(3));

    m_lineView = View::make();
    m_lineView->setBackgroundColor(Color::clear());
    contentView().addSubview(m_lineView);
    m_lineView->anchors().left(parent().left(), w(60)).top(parent().top(), h(70)).width(w(270)).height(h(14));

    m_titleLab = View::make<Label>();
    labelText(*m_titleLab, "", hex("#333333"), whole(JOVToolClass::sizeWithPX(54)), "Helvetica-Bold");
    m_titleLab->setTextAlignment(platform::graphics::TextAlignment::center);
    contentView().addSubview(m_titleLab);
    // The bar spans h(70) to h(84) and the title h(24) to h(84), so the bar runs behind the lower
    // part of the text; it was added first and lies underneath.
    m_titleLab->anchors().centerX(of(m_lineView).centerX()).bottom(of(m_lineView).bottom()).height(h(60));

    m_tipsLab = View::make<Label>();
    labelText(*m_tipsLab, "", hex("#999999"), whole(JOVToolClass::sizeWithPX(34)));
    contentView().addSubview(m_tipsLab);
    // Starts h(15) under the bar, at h(99), and ends at h(137).
    m_tipsLab->anchors().left(of(m_lineView).left()).top(of(m_lineView).bottom(), h(15)).height(h(38));

    changeLabelStyle(*card);
}

void JOVTabGameBaseHotNewReusableView::changeLabelStyle(View& view)
{
    roundCorners(view, w(20), platform::graphics::CornerMask::top());
}

void JOVTabGameBaseHotNewReusableView::setTabGameBaseHotNewReusableViewWithData(FeedSectionType section)
{
    struct Look {
        const char* colour;
        const char* title;
        const char* tips;
    };
    // The pointers start as null, so a section without a look has to return before hex and setText
    // would use them.
    Look look {};
    if (section == FeedSectionType::hot)
        look = { "#FFAB47", "人气一起玩", "多人一起玩,游戏不寂寞" };
    else if (section == FeedSectionType::news)
        look = { "#FF6551", "新游热力榜", "最期待的新游,值得拥有" };
    else
        return;
    m_lineView->setBackgroundColor(hex(look.colour));
    m_titleLab->setText(look.title);
    m_tipsLab->setText(look.tips);
    // The title and the line are as wide as their texts.
    contentView().setNeedsLayout();
}
