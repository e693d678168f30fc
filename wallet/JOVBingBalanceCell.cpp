/*
 * Builds and fills a table row that shows either one game or the placeholder. The accessors depend
 * on each other: the amount is anchored to the name and the name to the icon, so each first calls
 * the accessor of the view it leans on. The two fill methods switch between the two looks by
 * hiding and showing, never by removing views, so a reused row needs no rebuilding.
 */
#include "wallet/JOVBingBalanceCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVEmptyListLabel.h"
#include "foundation/ui/RowParts.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "wallet/JOVBindBalanceModel.h"

using namespace platform::ui;
using namespace design;

JOVBingBalanceCell::JOVBingBalanceCell()
    : JOVBaseCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::none);
}

ImageView& JOVBingBalanceCell::iconImgView()
{
    if (!m_iconImgView) {
        m_iconImgView = View::make<ImageView>();
        m_iconImgView->setBackgroundColor(hex("#F1F1F1"));
        imageViewRadiusPT(*m_iconImgView, whole(w(10)));
        contentView().addSubview(m_iconImgView);
        // The height is taken from w() too, so the icon stays square even if w() and h() scale
        // differently.
        m_iconImgView->anchors().left(parent().left(), w(30)).centerY(parent().centerY()).width(w(93)).height(w(93));
    }
    return *m_iconImgView;
}

Label& JOVBingBalanceCell::game_nameLab()
{
    if (!m_game_nameLab) {
        iconImgView();
        m_game_nameLab = View::make<Label>();
        labelText(*m_game_nameLab, "", hex("#222222"), fontPt(46), "PingFang-SC-Bold");
        contentView().addSubview(m_game_nameLab);
        // The name starts 30 + 93 + 20 = 143 units from the left and takes 60% of the screen
        // width; the amount gets what remains.
        m_game_nameLab->anchors().left(of(m_iconImgView).right(), w(20)).top(parent().top()).bottom(parent().bottom())
            .width(JOVDeviceFacts::screenBounds().width() * 0.6);
    }
    return *m_game_nameLab;
}

Label& JOVBingBalanceCell::bind_balanceLab()
{
    if (!m_bind_balanceLab) {
        // Makes the name label first; without it the anchor below would refer to a null pointer.
        game_nameLab();
        m_bind_balanceLab = RowParts::addLabel(contentView(), "#FF7E00", 46);
        m_bind_balanceLab->setTextAlignment(platform::graphics::TextAlignment::right);
        m_bind_balanceLab->anchors().left(of(m_game_nameLab).right()).right(parent().right(), -w(30)).top(parent().top()).bottom(parent().bottom());
    }
    return *m_bind_balanceLab;
}

View& JOVBingBalanceCell::lineView()
{
    if (!m_lineView) {
        m_lineView = RowParts::addBottomLine(contentView());
        m_lineView->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30));
    }
    return *m_lineView;
}

Label& JOVBingBalanceCell::emptyLab()
{
    if (!m_emptyLab)
        m_emptyLab = JOVEmptyListLabel::addTo(contentView(), emptyText);
    return *m_emptyLab;
}

void JOVBingBalanceCell::showGame(const JOVBindBalanceModel& game)
{
    auto& icon = iconImgView();
    icon.setHidden(false);
    icon.setBackgroundColor(hex("#F1F1F1"));
    imageViewWebImage(icon, game.icon, hex("#E2E2E2"));
    game_nameLab().setText(game.game_name.str());
    bind_balanceLab().setText(game.bind_balance.str());
    // The two label members can be read directly because the setText calls above have made them;
    // the line may not exist yet, so it goes through its accessor.
    for (View* shown : { static_cast<View*>(m_game_nameLab.get()), static_cast<View*>(m_bind_balanceLab.get()), &lineView() })
        shown->setHidden(false);
    emptyLab().setHidden(true);
}

void JOVBingBalanceCell::showEmpty()
{
    // Uses the accessors, not the members, since a new cell may start as the placeholder with none
    // of its views made.
    for (View* hidden : { static_cast<View*>(&iconImgView()), static_cast<View*>(&game_nameLab()), static_cast<View*>(&bind_balanceLab()), &lineView() })
        hidden->setHidden(true);
    emptyLab().setHidden(false);
}
