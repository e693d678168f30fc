/*
 * Builds a tile of today's servers once and refills it for each record. The name and type hang on
 * the icon, while the server's band is tied to the tile's bottom edge, so the tile's height sets
 * the gap between them.
 */
#include "home/JOVTabGameServerCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "home/GameListPage.h"
#include "home/JOVTabGameServerModel.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVTabGameServerCell::JOVTabGameServerCell()
{
    setBackgroundColor(hex("#ffffff"));
    auto& content = contentView();

    m_iconView = GameListPage::addGameIcon(content);
    // Both sides use w(), so the icon stays square even where w() and h() scale differently.
    m_iconView->anchors().left(parent().left()).top(parent().top()).width(w(126)).height(w(126));

    m_gameNameLab = View::make<Label>();
    labelText(*m_gameNameLab, "", hex("#333333"), fontPt(50));
    content.addSubview(m_gameNameLab);
    m_gameNameLab->anchors().left(of(m_iconView).right(), w(36)).right(parent().right()).top(parent().top()).height(h(62));

    m_typeLab = View::make<Label>();
    labelText(*m_typeLab, "", hex("#999999"), fontPt(38));
    content.addSubview(m_typeLab);
    m_typeLab->anchors().left(of(m_gameNameLab).left()).right(of(m_gameNameLab).right()).bottom(of(m_iconView).bottom(), -h(10)).height(h(56));

    m_serverNameLab = View::make<Label>();
    labelText(*m_serverNameLab, "", hex("#2089FE"), fontPt(40));
    m_serverNameLab->setTextAlignment(platform::graphics::TextAlignment::center);
    // Only the background gets the 0.2 opacity; the text keeps the full blue and stays readable on
    // it.
    m_serverNameLab->setBackgroundColor(JOVToolClass::getColorWithHexString("#2089FE", 0.2));
    labelRadiusPT(*m_serverNameLab, whole(w(10)));
    content.addSubview(m_serverNameLab);
    m_serverNameLab->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(60));
}

void JOVTabGameServerCell::setTabGameServerCellWithModel(const JOVTabGameServerModel& model)
{
    // All four views are written on each fill, so a reused tile keeps no text of the server it
    // showed before.
    imageViewWebImage(*m_iconView, model.icon, hex("#E2E2E2"));
    m_gameNameLab->setText(model.relation_game_name.str());
    m_typeLab->setText(model.game_type_name.str());
    m_serverNameLab->setText(model.server_name.str());
}
