/*
 * Builds an icon with a centred name below it once, in the constructor, and afterwards only swaps
 * the picture and the text for the game it is given.
 */
#include "home/JOVRecentlyPlayViewCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "home/JOVRecGameListsModel.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVRecentlyPlayViewCell::JOVRecentlyPlayViewCell()
{
    m_iconView = View::make<ImageView>();
    m_iconView->setBackgroundColor(hex("#E2E2E2"));
    imageViewRadiusPT(*m_iconView, whole(w(20)));
    contentView().addSubview(m_iconView);
    // In a cell 220 high, the 16 above the icon and its own 160 leave 44 design pixels, which the
    // name fills down to the bottom edge.
    m_iconView->anchors().top(parent().top(), h(16)).centerX(parent().centerX()).width(w(160)).height(h(160));

    m_gameNameLab = View::make<Label>();
    labelText(*m_gameNameLab, "", hex("#333333"), fontPt(40));
    m_gameNameLab->setTextAlignment(platform::graphics::TextAlignment::center);
    contentView().addSubview(m_gameNameLab);
    m_gameNameLab->anchors().left(parent().left()).right(parent().right()).top(of(m_iconView).bottom()).bottom(parent().bottom());
}

void JOVRecentlyPlayViewCell::setTabRecentlyPlayCellWithModel(const JOVRecGameListsModel& model)
{
    // Collection views reuse cells, so both the picture and the name are set on every call.
    imageViewWebImage(*m_iconView, model.icon, hex("#E2E2E2"));
    m_gameNameLab->setText(model.game_name.str());
}
