/*
 * Builds a day's header from a single label pinned to all four edges, so it follows the header's
 * size; a reused header keeps its label and only gets a new text.
 */
#include "mine/JOVCollectionReusableView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVCollectionReusableView::JOVCollectionReusableView()
    : CollectionReusableView(reuseIdentifier)
{
    timeLab = View::make<Label>();
    labelText(*timeLab, "", hex("#666666"), fontPt(38));
    contentView().addSubview(timeLab);
    timeLab->anchors().left(parent().left(), w(30)).right(parent().right()).top(parent().top()).bottom(parent().bottom());
}

void JOVCollectionReusableView::getSHCollectionReusableViewHearderTitle(const std::string& title)
{
    timeLab->setText(title);
}
