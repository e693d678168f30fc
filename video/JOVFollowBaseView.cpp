/*
 * Fills a grid from m_items, the one list that the grid's closures, the empty notice and the
 * player opened by a tap depend on. A like or a login sends a new request at once, while a pull
 * goes through pullForList, which may skip it. A reply has to pass the lifetime and ticket checks
 * before setRequestDataWithData swaps the list, sets the notice and reloads the grid together.
 * That last step uses both the grid and the notice, so both must exist before a reply is handled.
 */
#include "video/JOVFollowBaseView.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "video/JOVFollowBaseViewCell.h"
#include "video/JOVFollowViewController.h"
#include "video/JOVVideoControlView.h"

using namespace platform::ui;
using namespace design;

JOVFollowBaseView::JOVFollowBaseView(Rect frame)
    : JOVBaseView(frame)
{
    setBackgroundColor(hex("#000000"));
    setMainView();
}

void JOVFollowBaseView::setMainView()
{
    CollectionViewFlowLayout layout;
    layout.scrollDirection = ScrollDirection::vertical;
    // The h(40) taken off the top is taken off the height too, so the grid still ends at the
    // view's bottom edge.
    m_collectionView = View::make<CollectionView>(Rect { 0, h(40), frame().width(), frame().height() - h(40) }, layout);
    m_collectionView->setBackgroundColor(hex("#000000"));
    m_collectionView->registerCell<JOVFollowBaseViewCell>(cellIdentifier);
    // The grid lives inside this view, so its closures may use the view plainly.
    m_collectionView->numberOfSections = [] { return 1; };
    // Read afresh from m_items on each call, so a change of the list must be followed by
    // reloadData, or the grid and the list disagree.
    m_collectionView->numberOfItems = [this](int) { return static_cast<int>(m_items.size()); };
    m_collectionView->cellForItem = [this](CollectionView& grid, IndexPath path) -> std::shared_ptr<CollectionViewCell> {
        auto cell = grid.dequeueReusableCell<JOVFollowBaseViewCell>(cellIdentifier);
        cell->setBackgroundColor(Color::clear());
        cell->setTabGameDiscountCellWithModel(m_items.at(static_cast<std::size_t>(path.item())));
        return cell;
    };
    m_collectionView->sizeForItem = [](IndexPath) {
        // Two cells take the screen's width less w(90), and the side insets w(35) more, which
        // leaves w(55) of a screen-wide row free.
        return Size { (JOVDeviceFacts::screenBounds().width() - w(90)) / 2, h(444) };
    };
    m_collectionView->insetForSection = [](int) { return EdgeInsets { 0, w(15), 0, w(20) }; };
    // Rows lie practically flush; the gap seen between them is the empty space inside each cell's
    // h(444).
    m_collectionView->minimumLineSpacingForSection = [](int) { return 0.0001; };
    m_collectionView->minimumInteritemSpacingForSection = [](int) { return 0.0001; };
    m_collectionView->onDidSelectItem = [this](CollectionView&, IndexPath path) { didSelectItem(path.item()); };
    // Both pulls ask again, unless the list is on its way already, and close at once, not when the
    // reply comes.
    auto header = RefreshHeader::make([this] {
        pullForList();
        m_collectionView->refreshHeader()->endRefreshing();
    });
    header->setAutomaticallyChangesAlpha(true);
    m_collectionView->setRefreshHeader(header);
    m_collectionView->setLoadMoreFooter(LoadMoreFooter::make([this] {
        pullForList();
        m_collectionView->loadMoreFooter()->endRefreshing();
    }));
    addSubview(m_collectionView);

    m_items.clear();
    requestForkGameFollowLists();
    makeEmptyView();
    m_followObservation = platform::core::NotificationCenter::current().addObserver(
        JOVVideoControlView::kGameGameFollowNotification,
        [this](const platform::core::Notification&) { statusCenterkGameGameFollowNotification(); });
    // Asks directly, not through pullForList: a list still on its way was requested under the
    // earlier login, and the new ticket makes its reply count for nothing.
    m_loginObservation = platform::core::NotificationCenter::current().addObserver(JOVLoginInfoTools::kJOVCenterUserInfoChange,
        [this](const platform::core::Notification&) { requestForkGameFollowLists(); });
}

void JOVFollowBaseView::makeEmptyView()
{
    m_emptyView = View::make();
    m_emptyView->setHidden(true);
    // The grid stays under the notice, and a pull on either asks for the list again.
    m_emptyView->setUserInteractionEnabled(false);
    addSubview(m_emptyView);
    m_emptyView->anchors().left(parent().left()).right(parent().right()).centerY(parent().centerY()).height(h(380));
    auto picture = View::make<ImageView>();
    picture->setImage(platform::graphics::Image::named("sp_dz_icon_kong"));
    picture->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    m_emptyView->addSubview(picture);
    // Measured from the top of the h(380) notice, the picture's centre is at h(90), so it runs
    // from h(90) above the notice to h(270). The text fills h(330) to h(380), h(60) below it.
    picture->anchors().left(parent().left()).right(parent().right()).centerY(parent().centerY(), -h(100)).height(h(360));
    auto notice = View::make<Label>();
    labelText(*notice, emptyText, hex("#7E8494"), fontPt(38));
    notice->setTextAlignment(platform::graphics::TextAlignment::center);
    m_emptyView->addSubview(notice);
    notice->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(50));
}

void JOVFollowBaseView::requestForkGameFollowLists()
{
    // Each call takes its own ticket, which supersedes those before. With two requests out, the
    // first one's reply is dropped and the second one's applied, in whichever order they come.
    const auto ticket = m_requests.issue();
    RequestHttpEngine::httpPOSTWithUrl(listPath, {},
        [this, alive = std::weak_ptr<const int>(m_lifetime), ticket](const nlohmann::json& reply) {
            // Must come before any use of a member: m_lifetime ends with the view, and the
            // captured this would then point to a destroyed object.
            if (alive.expired())
                return;
            // Recorded for a superseded or failed reply as well, hence ahead of the check below;
            // pullForList decides by what m_requests knows.
            m_requests.answered(ticket);
            // A reply to a request that a newer one superseded may lack the newest like.
            if (!m_requests.isNewest(ticket))
                return;
            setRequestDataWithData(reply);
        });
}

void JOVFollowBaseView::pullForList()
{
    // The list on its way is the newest there is: a like or a login asks again on its own.
    if (!m_requests.isNewestOnItsWay())
        requestForkGameFollowLists();
}

void JOVFollowBaseView::setRequestDataWithData(const nlohmann::json& reply)
{
    // A failure empties the page, whatever "data" it came with.
    m_items = JsonRecord::readList<JOVVideoListsModel>(ResponseEnvelope::successData(reply));
    // Set on every reply, so a list that fills again also hides the notice again.
    m_emptyView->setHidden(!m_items.empty());
    m_collectionView->reloadData();
}

void JOVFollowBaseView::statusCenterkGameGameFollowNotification()
{
    requestForkGameFollowLists();
}

void JOVFollowBaseView::didSelectItem(int item)
{
    // An item outside the list opens nothing; the sign is tested before the cast to an unsigned
    // type.
    if (item < 0 || static_cast<std::size_t>(item) >= m_items.size())
        return;
    auto player = std::make_shared<JOVFollowViewController>();
    // The player gets a copy, so a reply that replaces m_items leaves an open player's list and
    // index matching. Both are set before the push because the player hands them to its pager when
    // its view loads.
    player->setDataArr(m_items);
    player->setIndex(item);
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(player, true);
}
