/*
 * Adds the shared pieces of a feed section to a given view: a white strip and a hidden grey label,
 * both held by anchors rather than by a fixed frame.
 */
#include "home/FeedCard.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

std::shared_ptr<View> FeedCard::addCard(View& host, double overhang)
{
    auto card = View::make();
    card->setBackgroundColor(hex("#ffffff"));
    host.addSubview(card);
    // Offsets count rightwards and downwards, so the right inset is negative while a positive
    // overhang reaches below the host.
    card->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(parent().top()).bottom(parent().bottom(), overhang);
    return card;
}

std::shared_ptr<Label> FeedCard::addEmptyLabel(View& card, const std::string& text)
{
    auto label = View::make<Label>();
    labelText(*label, text, hex("#D2D2D2"), whole(JOVToolClass::sizeWithPX(42)));
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    label->setHidden(true);
    card.addSubview(label);
    label->anchors().edges(parent());
    return label;
}
