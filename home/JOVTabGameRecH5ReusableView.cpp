/*
 * Draws a whole feed section inside one header view, with a horizontal collection view nested in a
 * card. The row's closures read the stored games, so new data means replacing that array and then
 * reloading. An empty label lies on the same frame as the row, and exactly one of the two is
 * visible after each fill. Taps leave through a callback that carries only the index.
 */
#include "home/JOVTabGameRecH5ReusableView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "home/JOVTabGameRecH5BaseViewCell.h"
#include "platform/core/Device.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

namespace {

// The cards touch: the row's spacings are as good as none.
constexpr double h5CardSpacing = 0.0001;

} // namespace

JOVTabGameRecH5ReusableView::JOVTabGameRecH5ReusableView()
{
    setBackgroundColor(Color::clear());
    setMainView();
}

void JOVTabGameRecH5ReusableView::setMainView()
{
    auto card = View::make();
    viewRadiusPT(*card, whole(w(30)), hex("#ffffff"), hex("#E8E8E8"));
    contentView().addSubview(card);
    card->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(parent().top(), h(10)).bottom(parent().bottom(), -h(44));

    auto title = View::make<Label>();
    labelText(*title, "精品游戏推荐", hex("#222222"), fontPt(50), "PingFang-SC-Bold");
    card->addSubview(title);
    title->anchors().left(parent().left(), w(30)).top(parent().top(), h(30)).width(w(500)).height(h(70));

    // Fixed when the header is made, from the screen as it is then.
    const double screenWidth = platform::core::Device::current().screenWidth();
    // The card is 60 px narrower than a header of full screen width. The row starts 10 px inside
    // it and is 100 px narrower than the screen, which leaves 30 px free at the right: on a screen
    // 1080 px wide, a card of 1020 holds a row from 10 to 990.
    const Rect listFrame { w(10), h(100), screenWidth - 3 * w(30) - w(10), h(400) };

    CollectionViewFlowLayout layout;
    layout.scrollDirection = ScrollDirection::horizontal;
    layout.minimumLineSpacing = h5CardSpacing;
    layout.minimumInteritemSpacing = h5CardSpacing;
    m_collectionView = View::make<CollectionView>(listFrame, layout);
    m_collectionView->setBackgroundColor(hex("#ffffff"));
    m_collectionView->registerCell<JOVTabGameRecH5BaseViewCell>("JOVTabGameRecH5BaseViewCell");
    // The row lives inside this view, so its closures may use the view plainly.
    m_collectionView->numberOfSections = [] { return 1; };
    // Count and cells come from the same array, so they agree as long as each change to it is
    // followed by a reload.
    m_collectionView->numberOfItems = [this](int) { return static_cast<int>(m_itemsMutListArr.size()); };
    m_collectionView->cellForItem = [this](CollectionView& list, IndexPath path) {
        auto cell = list.dequeueReusableCell<JOVTabGameRecH5BaseViewCell>("JOVTabGameRecH5BaseViewCell");
        cell->setTabGameRecH5ViewCellWithModel(m_itemsMutListArr.at(static_cast<std::size_t>(path.item())));
        return cell;
    };
    // A card as tall as the row leaves no space for a second line, so the games stay in a single
    // file.
    m_collectionView->sizeForItem = [this](IndexPath) { return Size { w(300), m_collectionView->frame().height() }; };
    m_collectionView->insetForSection = [](int) { return EdgeInsets {}; };
    m_collectionView->onDidSelectItem = [this](CollectionView&, IndexPath path) {
        // The callback may not be set yet, and calling an empty std::function throws.
        if (m_block)
            m_block(path.item());
    };
    card->addSubview(m_collectionView);

    m_emptyLab = View::make<Label>(listFrame);
    labelText(*m_emptyLab, emptyText, hex("#D2D2D2"), fontPt(42));
    m_emptyLab->setTextAlignment(platform::graphics::TextAlignment::center);
    // Until the first fill neither text nor cards show, so the section doesn't claim to be empty
    // before its data is there.
    m_emptyLab->setHidden(true);
    card->addSubview(m_emptyLab);
}

void JOVTabGameRecH5ReusableView::setTabJOVTabGameRecH5ReusableViewWithArr(const std::vector<JOVRecGameListsModel>& games)
{
    m_emptyLab->setHidden(!games.empty());
    m_collectionView->setHidden(games.empty());
    // Leaving before the copy keeps the array in step with what the hidden row last loaded, so no
    // reload is needed.
    if (games.empty())
        return;
    // The array is replaced first because the reload asks the closures for the new count.
    m_itemsMutListArr = games;
    m_collectionView->reloadData();
}
