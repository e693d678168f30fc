#include "home/JOVTabGameDiscountCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "home/DiscountOffers.h"
#include "home/JOVWelfareListModel.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVTabGameDiscountCell::JOVTabGameDiscountCell()
{
    setBackgroundColor(Color::clear());
    setMainView();
}

void JOVTabGameDiscountCell::viewWithView(View& view, int radius, Color background, Color shadowColor)
{
    roundWithShadow(view, radius, background, shadowColor, { 0, 0 }, 0.3, 3);
}

void JOVTabGameDiscountCell::setMainView()
{
    auto& content = contentView();
    m_card = View::make();
    viewWithView(*m_card, whole(w(18)), hex("#ffffff"), hex("#7EA7F9"));
    content.addSubview(m_card);
    m_card->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(38)).bottom(parent().bottom());

    // Over the card, so the part above the card's edge shows.
    m_iconView = View::make<ImageView>();
    m_iconView->setBackgroundColor(hex("#E2E2E2"));
    imageViewRadiusPT(*m_iconView, whole(w(35)));
    content.addSubview(m_iconView);
    m_iconView->anchors().left(parent().left(), w(30)).top(parent().top()).width(w(168)).height(w(168));

    m_gameNameLab = View::make<Label>();
    labelText(*m_gameNameLab, "", hex("#222222"), fontPt(46));
    content.addSubview(m_gameNameLab);
    m_gameNameLab->anchors().left(of(m_iconView).right(), w(20)).right(of(m_card).right()).top(of(m_card).top(), h(20)).height(h(60));

    m_typeLab = View::make<Label>();
    labelText(*m_typeLab, "", hex("#999999"), fontPt(38));
    content.addSubview(m_typeLab);
    m_typeLab->anchors().left(of(m_gameNameLab).left()).right(of(m_gameNameLab).right()).bottom(of(m_iconView).bottom(), -h(10)).height(h(40));

    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        auto line = View::make<Label>();
        labelText(*line, "", hex(DiscountOffers::lineColor), fontPt(38));
        content.addSubview(line);
        auto& anchors = line->anchors();
        if (index == 0)
            anchors.top(of(m_typeLab).bottom(), h(36));
        else
            anchors.top(of(m_lines[index - 1]).bottom(), h(8));
        anchors.left(of(m_card).left(), w(20)).right(of(m_card).right(), -w(10)).height(h(56));
        m_lines[index] = line;
    }
}

void JOVTabGameDiscountCell::setTabGameDiscountCellWithModel(const JOVWelfareListModel& model)
{
    m_iconView->setBackgroundColor(hex("#E2E2E2"));
    imageViewWebImage(*m_iconView, model.icon, hex("#E2E2E2"));
    m_gameNameLab->setText(model.relation_game_name.str());
    m_typeLab->setText(model.game_type_name.str());

    const auto lines = DiscountOffers::linesOf(DiscountOffers::offersOf(model));
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        auto& label = *m_lines[index];
        // A reused card must not keep the offers of the game it showed before.
        if (index < lines.size())
            label.setAttributedText(lines[index]);
        else
            label.setText("");
        label.setHidden(index >= lines.size());
    }
}
