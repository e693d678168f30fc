#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/CollectionView.h"

namespace platform::ui {

bool CollectionViewCell::handleTap(const Touch&)
{
    auto* collection = dynamic_cast<CollectionView*>(superview());
    return collection && collection->selectItemOfTappedCell(*this);
}

} // namespace platform::ui
