/*
 * Fills one ranking list by plugging closures into the collection view that the paged base class
 * provides. The closures read records() each time they are called, so a newly loaded page shows
 * without rewiring. That one array is split in two: the section header draws its first places, the
 * cells draw the rest, and the cells' offset is added back for texts and taps. Both kinds of tap
 * end in the same method, which takes an index into the whole array.
 */
#include "home/JOVTabGameRankListsView.h"

#include "foundation/ui/DesignUnits.h"
#include "home/JOVTabGameRankViewCell.h"
#include "home/ZHTabGameRankReusableView.h"
#include "platform/core/Device.h"

using namespace platform::ui;
using namespace design;

std::shared_ptr<JOVTabGameRankListsView> JOVTabGameRankListsView::initWithFrame(Rect frame, const std::string& type)
{
    auto list = View::make<JOVTabGameRankListsView>(frame);
    // The closures are set before the first page is asked for, so the list can already draw
    // whatever arrives.
    list->setMainView(type);
    list->requestFirstPage();
    return list;
}

void JOVTabGameRankListsView::setMainView(const std::string& type)
{
    buildPagedList(listPath, type, emptyText);
    const double screenWidth = platform::core::Device::current().profile().screenWidth;
    auto& list = *collectionView();
    list.registerCell<JOVTabGameRankViewCell>(cellIdentifier);
    list.registerSupplementaryView<ZHTabGameRankReusableView>(SupplementaryKind::header, headerIdentifier);

    // The list lives inside this view, so its closures may use the view plainly.
    list.numberOfItems = [this](int) {
        // size() is unsigned, so with two records a bare subtraction would wrap to a huge count.
        // Ten records give 7 rows; three or fewer give none.
        return records().size() > podiumPlaces ? static_cast<int>(records().size() - podiumPlaces) : 0;
    };
    list.cellForItem = [this](CollectionView& collection, IndexPath path) {
        auto cell = collection.dequeueReusableCell<JOVTabGameRankViewCell>(cellIdentifier);
        // Row 0 becomes index 3 of the records, and its tag shows index + 1, so 4.
        const auto index = static_cast<std::size_t>(path.item()) + podiumPlaces;
        cell->setTabGameRankViewCellWithModel(records().at(index), static_cast<long>(index) + 1);
        return cell;
    };
    list.viewForHeader = [this](CollectionView& collection, int) {
        auto podium = collection.dequeueReusableSupplementaryView<ZHTabGameRankReusableView>(SupplementaryKind::header, headerIdentifier);
        podium->setTabGameRankReusableViewWithArr(records());
        podium->setBlock([this](int index) { clickToGameDetailWithIndex(index); });
        return podium;
    };
    const Size row { screenWidth, h(254) };
    list.sizeForItem = [row](IndexPath) { return row; };
    // With no records the header has zero size, so no blank podium takes up room.
    list.referenceSizeForHeader = [this, screenWidth](int) { return records().empty() ? Size {} : Size { screenWidth, h(598) }; };
    list.referenceSizeForFooter = [](int) { return Size {}; };
    list.onDidSelectItem = [this](CollectionView&, IndexPath path) { clickToGameDetailWithIndex(path.item() + static_cast<int>(podiumPlaces)); };
}

void JOVTabGameRankListsView::clickToGameDetailWithIndex(int index)
{
    // The podium reports its index through a callback, so the range is checked here before the
    // unchecked [] below.
    if (index < 0 || static_cast<std::size_t>(index) >= records().size())
        return;
    GameListPage::openGameDetail(*this, records()[static_cast<std::size_t>(index)].id);
}
