/*
 * Builds a feed card with all its parts once, then switches between two states for each record:
 * the empty text alone, or the filled panel. The parts are anchored in a chain that starts at the
 * grey panel, so moving the panel moves icon, texts and chips with it. Since cells are reused,
 * filling one sets the visibility of each part in both directions before it writes any text. The
 * ribbon depends on the card's position alone, not on the record.
 */
#include "home/JOVTabGameRecSYBaseViewCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "home/FeedCard.h"
#include "home/GameTypeServerLine.h"
#include "home/JOVRecGameListsModel.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;
using platform::graphics::Image;

JOVTabGameRecSYBaseViewCell::JOVTabGameRecSYBaseViewCell()
{
    setBackgroundColor(Color::clear());
    setMainView();
}

void JOVTabGameRecSYBaseViewCell::setMainView()
{
    auto card = FeedCard::addCard(contentView());
    m_emptyLab = FeedCard::addEmptyLabel(*card, emptyText);

    // The grey panel hangs from the card's bottom; the icon reaches 86 px above it.
    m_baseView = View::make();
    viewRadiusPT(*m_baseView, whole(w(30)), hex("#F9F9F9"));
    // Only a backdrop: a tap on the texts over it goes to the card.
    m_baseView->setUserInteractionEnabled(false);
    card->addSubview(m_baseView);
    // The contents nearly fill the panel: 44 + 50 + 24 + 35 + 30 + 38 + 32 + 70 = 323 of 330 px
    // from its top to the chips' lower edge. A larger gap or line further down needs a taller
    // panel.
    m_baseView->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).bottom(parent().bottom(), -h(20)).height(h(330));

    m_iconImgView = View::make<ImageView>();
    m_iconImgView->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    imageViewRadiusPT(*m_iconImgView, whole(w(30)));
    card->addSubview(m_iconImgView);
    // Of the icon's 228 px, 86 stand above the panel and 142 reach into it. The right inset of 74
    // from the card is 44 from the panel's own edge.
    m_iconImgView->anchors().right(parent().right(), -w(74)).top(of(m_baseView).top(), -h(86)).width(w(228)).height(h(228));

    m_gameNameLab = View::make<Label>();
    labelText(*m_gameNameLab, "", hex("#333333"), whole(JOVToolClass::sizeWithPX(48)), "Helvetica-Bold");
    card->addSubview(m_gameNameLab);
    // The name and the line below it stop at the icon's left edge, because both lie beside the
    // icon.
    m_gameNameLab->anchors().left(parent().left(), w(52)).top(of(m_baseView).top(), h(44)).height(h(50)).right(of(m_iconImgView).left());

    m_gameTypeNameLab = View::make<Label>();
    labelText(*m_gameTypeNameLab, "", hex("#999999"), whole(JOVToolClass::sizeWithPX(32)));
    card->addSubview(m_gameTypeNameLab);
    m_gameTypeNameLab->anchors()
        .left(of(m_gameNameLab).left())
        .right(of(m_gameNameLab).right())
        .top(of(m_gameNameLab).bottom(), h(24))
        .height(h(35));

    m_featuresLab = View::make<Label>();
    labelText(*m_featuresLab, "", hex("#999999"), whole(JOVToolClass::sizeWithPX(34)));
    card->addSubview(m_featuresLab);
    // This line starts 183 px below the panel's top, past the icon's end at 142, so it may run on
    // under the icon to its right edge.
    m_featuresLab->anchors()
        .left(of(m_gameNameLab).left())
        .right(of(m_iconImgView).right())
        .top(of(m_gameTypeNameLab).bottom(), h(30))
        .height(h(38));

    // Each chip after the first is anchored to the one before it, so they have to be made in
    // order. Three chips with their gaps take 3 x 255 + 2 x 40 = 845 px.
    for (std::size_t index = 0; index < m_chips.size(); ++index) {
        auto& chip = m_chips[index];
        chip.image = View::make<ImageView>();
        // The images count from 1, so index 0 loads "my_list_bg_list1".
        chip.image->setImage(Image::named("my_list_bg_list" + std::to_string(index + 1)));
        card->addSubview(chip.image);
        auto& anchors = chip.image->anchors();
        if (index == 0)
            anchors.left(of(m_gameNameLab).left()).top(of(m_featuresLab).bottom(), h(32));
        else
            anchors.left(of(m_chips[index - 1].image).right(), w(40)).top(of(m_chips[0].image).top());
        anchors.width(w(255)).height(h(70));

        chip.number = View::make<Label>();
        labelText(*chip.number, std::to_string(index + 1), hex("#ffffff"), whole(JOVToolClass::sizeWithPX(36)));
        chip.number->setTextAlignment(platform::graphics::TextAlignment::center);
        chip.image->addSubview(chip.number);
        // The number takes the left 70 px of the chip and the tag text the remaining 185.
        chip.number->anchors().left(parent().left()).top(parent().top()).bottom(parent().bottom()).width(w(70));

        chip.text = View::make<Label>();
        labelText(*chip.text, "", hex("#ffffff"), whole(JOVToolClass::sizeWithPX(30)));
        chip.text->setTextAlignment(platform::graphics::TextAlignment::center);
        chip.image->addSubview(chip.text);
        chip.text->anchors().left(of(chip.number).right()).right(parent().right()).centerY(parent().centerY()).height(h(58));
    }

    m_baseTopImgView = View::make<ImageView>();
    m_baseTopImgView->setImage(Image::named("my_list_ico_recommond"));
    // Added to the content view after the card, so the ribbon lies over the card's corner.
    contentView().addSubview(m_baseTopImgView);
    m_baseTopImgView->anchors().left(parent().left()).top(parent().top(), h(6)).width(w(365)).height(h(92));
}

// Image and labels are switched together, so a chip is either wholly there or wholly gone.
void JOVTabGameRecSYBaseViewCell::setChipsHidden(bool hidden)
{
    for (auto& chip : m_chips) {
        chip.image->setHidden(hidden);
        chip.number->setHidden(hidden);
        chip.text->setHidden(hidden);
    }
}

void JOVTabGameRecSYBaseViewCell::setTabGameRecSYViewCellWithModel(const JOVRecGameListsModel& model, long indx)
{
    // Set before the empty case returns, so the first card keeps its ribbon even without a game.
    m_baseTopImgView->setHidden(indx != 0);
    // One missing value is enough: a record with a name but no id counts as empty too.
    const bool empty = model.game_id.isEmpty() || model.game_name.isEmpty();
    m_emptyLab->setHidden(!empty);
    // The same loop hides the parts for an empty record and brings them back when the cell is
    // reused for a full one.
    for (View* part : std::initializer_list<View*> { m_baseView.get(), m_iconImgView.get(), m_gameNameLab.get(),
             m_gameTypeNameLab.get(), m_featuresLab.get() })
        part->setHidden(empty);
    setChipsHidden(empty);
    if (empty)
        return;

    imageViewWebImage(*m_iconImgView, model.icon, hex("#E2E2E2"));
    m_gameNameLab->setText(model.game_name.str());
    GameTypeServerLine::show(*m_gameTypeNameLab, model, typeLineLimit);
    m_featuresLab->setText(model.features.str());
    // All chips go first and only those with a tag come back. Otherwise a cell that had three tags
    // would still show two old ones for a game with one.
    setChipsHidden(true);
    // Stops at the shorter of the two: five tags fill three chips, and no tags leave all of them
    // hidden.
    for (std::size_t index = 0; index < m_chips.size() && index < model.tag_name.size(); ++index) {
        const Text& tag = model.tag_name[index];
        auto& chip = m_chips[index];
        chip.image->setHidden(false);
        chip.number->setHidden(false);
        chip.text->setHidden(false);
        // Six units fit as they are, while seven become the first five and "...". The dots replace
        // at least two units, so the shortened text is at most eight characters long.
        chip.text->setText(Utf16Text::length(tag) > tagLimit ? Utf16Text::prefix(tag, tagLimit - 1) + "..." : tag.str());
    }
}
