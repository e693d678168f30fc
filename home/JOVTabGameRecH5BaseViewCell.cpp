/*
 * Builds a small game card once and refills it for each game. Icon, name and tag pill hang below
 * one another in a fixed column, so filling the cell changes no positions. The one measure that
 * depends on the data is the pill's width, which is worked out from the text it shows, after any
 * shortening.
 */
#include "home/JOVTabGameRecH5BaseViewCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "home/JOVRecGameListsModel.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

namespace {

// The pill is this much wider than its text.
constexpr int h5TagPadding = 24;

} // namespace

JOVTabGameRecH5BaseViewCell::JOVTabGameRecH5BaseViewCell()
{
    setMainView();
}

void JOVTabGameRecH5BaseViewCell::setMainView()
{
    auto card = View::make();
    viewRadiusPT(*card, whole(w(24)), hex("#ffffff"), hex("#CECECE"));
    contentView().addSubview(card);
    // Centred in a cell of 300 x 400, the card leaves 20 px at each side and 25 px above and
    // below. Neighbouring cards therefore stand 40 px apart although their cells touch.
    card->anchors().centerX(parent().centerX()).centerY(parent().centerY()).width(w(260)).height(h(350));

    m_iconView = View::make<ImageView>();
    m_iconView->setBackgroundColor(hex("#E2E2E2"));
    imageViewRadiusPT(*m_iconView, whole(w(20)));
    card->addSubview(m_iconView);
    m_iconView->anchors().top(parent().top(), h(24)).centerX(parent().centerX()).width(w(178)).height(h(178));

    m_gameNameLab = View::make<Label>();
    labelText(*m_gameNameLab, "", hex("#333333"), fontPt(36));
    m_gameNameLab->setTextAlignment(platform::graphics::TextAlignment::center);
    card->addSubview(m_gameNameLab);
    m_gameNameLab->anchors().left(parent().left()).right(parent().right()).top(of(m_iconView).bottom(), h(10)).height(h(56));

    m_tagLab = View::make<Label>();
    labelText(*m_tagLab, "", hex("#999999"), fontPt(28));
    m_tagLab->setTextAlignment(platform::graphics::TextAlignment::center);
    m_tagLab->setBackgroundColor(hex("#F0EFEF"));
    labelRadiusPT(*m_tagLab, whole(w(25)));
    m_tagLab->setHidden(true);
    card->addSubview(m_tagLab);
    // The column adds up to 24 + 178 + 10 + 56 + 10 + 50 = 328 of the card's 350 px, so a taller
    // part has 22 px to grow into. The width of 150 lasts until the first tag is measured.
    m_tagLab->anchors().centerX(parent().centerX()).top(of(m_gameNameLab).bottom(), h(10)).width(w(150)).height(h(50));
}

void JOVTabGameRecH5BaseViewCell::setTabGameRecH5ViewCellWithModel(const JOVRecGameListsModel& model)
{
    imageViewWebImage(*m_iconView, model.icon, hex("#E2E2E2"));
    m_gameNameLab->setText(model.game_name.str());

    // Only the first tag shows; a hidden pill keeps the width it last had.
    m_tagLab->setHidden(true);
    // The pill is hidden before this return, so a reused cell can't show the previous game's tag.
    if (model.tag_name.empty())
        return;
    const Text& first = model.tag_name.front();
    // A tag of 8 units stays whole; one of 9 loses its last.
    const std::string tag = Utf16Text::length(first) > tagLimit ? Utf16Text::prefix(first, tagLimit) : first.str();
    m_tagLab->setText(tag);
    m_tagLab->setHidden(false);
    // Measured from the shortened text in the label's own font. As the text is centred, the
    // padding comes to 12 px on each side.
    const double width = JOVToolClass::sizeWithString(Text(tag), m_tagLab->font(), { 0, 0 }).width + w(h5TagPadding);
    m_tagLab->anchors().width(width);
    // The pill is placed by its parent's layout, so it is the card that has to lay out again for
    // the new width.
    m_tagLab->superview()->setNeedsLayout();
}
