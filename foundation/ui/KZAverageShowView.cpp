#include "foundation/ui/KZAverageShowView.h"

#include "foundation/ui/KZSubControlTableViewCell.h"
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <stdexcept>

using namespace platform::ui;

KZAverageShowView::KZAverageShowView(Rect initialFrame)
    : View(initialFrame)
{
    CollectionViewFlowLayout layout;
    layout.scrollDirection = ScrollDirection::vertical;
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    subControlView = View::make<CollectionView>(Rect { 0, 0, initialFrame.width(), initialFrame.height() }, layout);
    subControlView->setBackgroundColor(Color::clear());
    subControlView->registerCell<KZSubControlTableViewCell>(KZSubControlTableViewCell::reuseIdentifier);
    // The list lives inside this strip, so its closures may use the strip plainly.
    subControlView->numberOfSections = [] { return 1; };
    subControlView->numberOfItems = [this](int) { return static_cast<int>(controlArray.size()); };
    subControlView->cellForItem = [this](CollectionView& list, IndexPath path) -> std::shared_ptr<CollectionViewCell> {
        auto cell = list.dequeueReusableCell<KZSubControlTableViewCell>(KZSubControlTableViewCell::reuseIdentifier);
        cell->setEntityData(controlArray.at(static_cast<std::size_t>(path.item())));
        return cell;
    };
    // Sizes come from the strip's own frame, so all items lie in one row.
    subControlView->sizeForItem = [this](IndexPath) {
        const double count = static_cast<double>(std::max<std::size_t>(1, controlArray.size()));
        return Size { frame().width() / count, frame().height() };
    };
    subControlView->insetForSection = [](int) { return EdgeInsets {}; };
    subControlView->minimumLineSpacingForSection = [](int) { return 0.0; };
    subControlView->minimumInteritemSpacingForSection = [](int) { return 0.0; };
    subControlView->onDidSelectItem = [this](CollectionView&, IndexPath path) {
        const auto index = static_cast<std::size_t>(path.item());
        if (index >= controlArray.size() || !controlArray[index].actionblock)
            return;
        // A copy: the action may replace the items, and with them itself.
        auto action = controlArray[index].actionblock;
        action();
    };
    addSubview(subControlView);
}

void KZAverageShowView::updateControlData(std::optional<std::vector<KZSubControlEntity>> entities)
{
    if (!entities)
        return;
    controlArray = std::move(*entities);
    reloadData();
}

void KZAverageShowView::selectTabByIndex(std::int32_t index)
{
    for (auto& entity : controlArray)
        entity.isSelect = false;
    if (index >= 0 && static_cast<std::size_t>(index) < controlArray.size())
        controlArray[static_cast<std::size_t>(index)].isSelect = true;
    reloadData();
}

void KZAverageShowView::reloadData()
{
    subControlView->reloadData();
}

View& KZAverageShowView::item(std::size_t index) const
{
    subControlView->layoutIfNeeded();
    auto* cell = subControlView->cellForItemAt({ 0, static_cast<int>(index) });
    if (!cell)
        throw std::out_of_range("KZAverageShowView::item");
    return *cell;
}

void KZAverageShowView::layoutSubviews()
{
    View::layoutSubviews();
    if (subControlView->frame().size != bounds().size) {
        subControlView->setFrame(bounds());
        subControlView->reloadData();
    }
}
