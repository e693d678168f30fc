/*
 * Takes a card from FeedCard in the constructor and rounds its top corners; nothing has to be
 * filled in afterwards.
 */
#include "home/JOVTabGameBaseHeaderReusableView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIViewAttribute.h"
#include "home/FeedCard.h"
#include "platform/ui/Anchors.h"

using namespace platform::ui;
using namespace design;

JOVTabGameBaseHeaderReusableView::JOVTabGameBaseHeaderReusableView()
{
    auto strip = FeedCard::addCard(contentView(), h(3));
    roundCorners(*strip, w(20), platform::graphics::CornerMask::top());
}
