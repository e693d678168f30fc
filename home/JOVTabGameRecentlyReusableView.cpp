/*
 * Shows a title over a horizontal strip of games, all within one header view. The strip's closures
 * read the stored array whenever the collection view asks, so a fill replaces the array and then
 * reloads. A tap is passed on as an index through a callback, and nothing here decides what it
 * leads to.
 */
#include "home/JOVTabGameRecentlyReusableView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "home/JOVRecentlyPlayViewCell.h"
#include "platform/core/Device.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

namespace {

// The items touch: the strip's spacings are as good as none.
constexpr double recentlyItemSpacing = 0.0001;

} // namespace

JOVTabGameRecentlyReusableView::JOVTabGameRecentlyReusableView()
{
    setBackgroundColor(Color::clear());
    auto title = View::make<Label>();
    labelText(*title, "最近在玩", hex("#333333"), fontPt(50));
    contentView().addSubview(title);
    // The title ends at 44 px and the strip begins at 50, a gap of 6. Together they reach down to
    // 270 px, which the header's height has to allow for.
    title->anchors().left(parent().left(), w(70)).right(parent().right(), -w(70)).top(parent().top()).height(h(44));

    // Fixed when the strip is made, from the screen as it is then.
    const double screenWidth = platform::core::Device::current().screenWidth();
    CollectionViewFlowLayout layout;
    layout.scrollDirection = ScrollDirection::horizontal;
    layout.minimumLineSpacing = recentlyItemSpacing;
    layout.minimumInteritemSpacing = recentlyItemSpacing;
    // Inset by 48 px on both sides, so a screen 1080 px wide gives a strip of 984, room for four
    // items of 234 and part of a fifth.
    m_collectionView = View::make<CollectionView>(Rect { w(48), h(50), screenWidth - 2 * w(48), h(220) }, layout);
    m_collectionView->setBackgroundColor(Color::clear());
    m_collectionView->registerCell<JOVRecentlyPlayViewCell>("JOVRecentlyPlayViewCell");
    // The strip lives inside this view, so its closures may use the view plainly.
    m_collectionView->numberOfSections = [] { return 1; };
    m_collectionView->numberOfItems = [this](int) { return static_cast<int>(m_itemsMutListArr.size()); };
    m_collectionView->cellForItem = [this](CollectionView& list, IndexPath path) {
        auto cell = list.dequeueReusableCell<JOVRecentlyPlayViewCell>("JOVRecentlyPlayViewCell");
        cell->setTabRecentlyPlayCellWithModel(m_itemsMutListArr.at(static_cast<std::size_t>(path.item())));
        return cell;
    };
    // Items as tall as the strip keep it to a single line.
    m_collectionView->sizeForItem = [this](IndexPath) { return Size { w(234), m_collectionView->frame().height() }; };
    m_collectionView->insetForSection = [](int) { return EdgeInsets {}; };
    m_collectionView->onDidSelectItem = [this](CollectionView&, IndexPath path) {
        // A tap before the callback is set does nothing.
        if (m_block)
            m_block(path.item());
    };
    contentView().addSubview(m_collectionView);
}

void JOVTabGameRecentlyReusableView::setTabGameRecentlyReusableViewWithArr(const std::vector<JOVRecGameListsModel>& games)
{
    // The copy comes before the reload, which reads its size. An empty list is stored as well, so
    // it clears the strip and leaves the title standing.
    m_itemsMutListArr = games;
    m_collectionView->reloadData();
}
