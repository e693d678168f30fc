#include "home/JOVTabGameDiscountView.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UILabelAttribute.h"
#include "game/JOVGameDetailVC.h"
#include "home/JOVTabGameDiscountCell.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"

using namespace platform::ui;
using namespace design;

namespace {

constexpr char discountCellIdentifier[] = "JOVTabGameDiscountCell";

} // namespace

JOVTabGameDiscountView::JOVTabGameDiscountView(Rect frame)
    : JOVBaseView(frame)
{
    setMainView();
    requestForkGameDiscountGame();
}

void JOVTabGameDiscountView::setMainView()
{
    const Rect listFrame { 0, h(20), frame().width(), frame().height() - h(20) };
    CollectionViewFlowLayout layout;
    layout.scrollDirection = ScrollDirection::vertical;
    collectionView = View::make<CollectionView>(listFrame, layout);
    collectionView->setBackgroundColor(hex("#ffffff"));
    collectionView->setAlwaysBounceVertical(true);
    collectionView->registerCell<JOVTabGameDiscountCell>(discountCellIdentifier);
    // The grid lives inside this view, so its closures may use the view plainly.
    collectionView->numberOfSections = [] { return 1; };
    collectionView->numberOfItems = [this](int) { return static_cast<int>(dataListArr.size()); };
    collectionView->cellForItem = [this](CollectionView& list, IndexPath path) -> std::shared_ptr<CollectionViewCell> {
        auto cell = list.dequeueReusableCell<JOVTabGameDiscountCell>(discountCellIdentifier);
        cell->setTabGameDiscountCellWithModel(dataListArr.at(static_cast<std::size_t>(path.item())));
        return cell;
    };
    // Each size rounds down to whole thirds of a design pixel first, so two cards, the insets and
    // the gap take one 360th less than the screen's width and always stand side by side.
    collectionView->sizeForItem = [](IndexPath) {
        return Size { (JOVDeviceFacts::screenBounds().width() - w(106)) / 2, h(380) };
    };
    collectionView->insetForSection = [](int) { return EdgeInsets { 0, w(35), 0, w(35) }; };
    collectionView->minimumLineSpacingForSection = [](int) { return h(30); };
    collectionView->minimumInteritemSpacingForSection = [](int) { return w(38); };
    collectionView->onDidSelectItem = [this](CollectionView&, IndexPath path) { didSelectItem(path.item()); };
    // The header closes as soon as the request is out, not when the reply comes.
    collectionView->setRefreshHeader(RefreshHeader::make([this] {
        requestForkGameDiscountGame();
        collectionView->refreshHeader()->endRefreshing();
    }));
    addSubview(collectionView);

    emptyLab = View::make<Label>(listFrame);
    labelText(*emptyLab, emptyText, hex("#D2D2D2"), fontPt(42));
    emptyLab->setTextAlignment(platform::graphics::TextAlignment::center);
    emptyLab->setHidden(true);
    addSubview(emptyLab);
}

void JOVTabGameDiscountView::requestForkGameDiscountGame()
{
    const auto ticket = m_requests.issue();
    RequestHttpEngine::httpPOSTWithUrl(listPath, {},
        [this, alive = std::weak_ptr<const int>(m_lifetime), ticket](const nlohmann::json& reply) {
            if (alive.expired() || !m_requests.isNewest(ticket))
                return;
            setRequestDataWithData(reply);
        });
}

void JOVTabGameDiscountView::setRequestDataWithData(const nlohmann::json& reply)
{
    // A failure empties the page, whatever "data" it came with; the list stays under its empty
    // text, so that it can always be pulled down again.
    dataListArr = JsonRecord::readList<JOVWelfareListModel>(ResponseEnvelope::successData(reply));
    emptyLab->setHidden(!dataListArr.empty());
    collectionView->reloadData();
}

void JOVTabGameDiscountView::statuskCenterModelInfoChange(const platform::core::Notification&)
{
    requestForkGameDiscountGame();
}

void JOVTabGameDiscountView::didSelectItem(int item)
{
    if (item < 0 || static_cast<std::size_t>(item) >= dataListArr.size())
        return;
    auto page = std::make_shared<JOVGameDetailVC>();
    page->setGame_id(dataListArr[static_cast<std::size_t>(item)].game_id.str());
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(page, true);
}
