/*
 * Shows today's servers in sections and keeps them current. Construction builds the collection
 * view and its empty text, then sends the first request; a pull-down or a mode change sends
 * another. A reply that passes the checks in requestForkGameServerList goes to
 * setRequestDataWithData, which refills two parallel vectors, one of times and one of server
 * lists. The collection view's closures read these vectors by section index, so both must change
 * together and be followed by a reload.
 */
#include "home/JOVTabGameServer1ListView.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "home/GameListPage.h"
#include "home/JOVTabGameServerCell.h"
#include "home/ServerListType.h"
#include "home/ZHTabGameServerReusableView.h"
#include "platform/core/Device.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"

using namespace platform::ui;
using namespace design;

JOVTabGameServer1ListView::JOVTabGameServer1ListView(Rect frame)
    : JOVBaseView(frame)
{
    // The views come first: applying a reply uses both the collection view and the empty label
    // without a null check.
    setMainView();
    requestForkGameServerList();
}

void JOVTabGameServer1ListView::setMainView()
{
    const double screenWidth = platform::core::Device::current().profile().screenWidth;
    const Rect listFrame { 0, 0, frame().width(), frame().height() };
    m_collectionView = GameListPage::makeList(listFrame);
    m_collectionView->registerCell<JOVTabGameServerCell>("JOVTabGameServerCell");
    m_collectionView->registerSupplementaryView<ZHTabGameServerReusableView>(SupplementaryKind::header, "ZHTabGameServerReusableView");

    // The list lives inside this view, so its closures may use the view plainly.
    m_collectionView->numberOfSections = [this] { return static_cast<int>(m_timeMutListArr.size()); };
    // A section outside the vector counts as empty here, while the cell and header closures below
    // use at(), which throws on a bad index.
    m_collectionView->numberOfItems = [this](int section) {
        return section >= 0 && static_cast<std::size_t>(section) < m_itemsMutListArr.size()
            ? static_cast<int>(m_itemsMutListArr[static_cast<std::size_t>(section)].size())
            : 0;
    };
    m_collectionView->cellForItem = [this](CollectionView& list, IndexPath path) {
        auto cell = list.dequeueReusableCell<JOVTabGameServerCell>("JOVTabGameServerCell");
        cell->setTabGameServerCellWithModel(
            m_itemsMutListArr.at(static_cast<std::size_t>(path.section)).at(static_cast<std::size_t>(path.item())));
        return cell;
    };
    m_collectionView->viewForHeader = [this](CollectionView& list, int section) {
        auto header = list.dequeueReusableSupplementaryView<ZHTabGameServerReusableView>(
            SupplementaryKind::header, "ZHTabGameServerReusableView");
        header->setTabGameServerReusableViewWithTime(m_timeMutListArr.at(static_cast<std::size_t>(section)));
        return header;
    };
    // Two tiles and the two side insets of w(35) leave w(128) of the screen's width between the
    // tiles, well above the w(38) minimum set below, so two always fit in a row.
    const Size tile { (screenWidth - w(70) - w(128)) / 2, h(198) };
    m_collectionView->sizeForItem = [tile](IndexPath) { return tile; };
    m_collectionView->insetForSection = [](int) { return EdgeInsets { 0, w(35), 0, w(35) }; };
    m_collectionView->minimumLineSpacingForSection = [](int) { return h(38); };
    m_collectionView->minimumInteritemSpacingForSection = [](int) { return w(38); };
    m_collectionView->referenceSizeForHeader = [screenWidth](int) { return Size { screenWidth, h(136) }; };
    m_collectionView->referenceSizeForFooter = [](int) { return Size {}; };
    m_collectionView->onDidSelectItem = [this](CollectionView&, IndexPath path) { didSelectItem(path.section, path.item()); };
    // The header closes as soon as the request is out, not when the reply comes.
    m_collectionView->setRefreshHeader(RefreshHeader::make([this] {
        requestForkGameServerList();
        m_collectionView->refreshHeader()->endRefreshing();
    }));
    addSubview(m_collectionView);

    m_emptyLab = GameListPage::addEmptyLabel(*this, listFrame, emptyText);
}

void JOVTabGameServer1ListView::requestForkGameServerList()
{
    // Each request takes a new ticket. If a pull-down is followed by a mode change, the second
    // ticket is the newest: the first reply is dropped whether it comes before or after the
    // second.
    const auto ticket = m_requests.issue();
    // The reply block holds only a weak pointer to m_lifetime, so it does not keep the view alive.
    // It must test that pointer before it touches m_requests, which is a member and gone with the
    // view.
    RequestHttpEngine::httpPOSTWithUrl(listPath, { { "type", ServerListType::today } },
        [this, alive = std::weak_ptr<const int>(m_lifetime), ticket](const nlohmann::json& reply) {
            // An earlier request's reply would bring back what a newer one (another mode's) replaced.
            if (alive.expired() || !m_requests.isNewest(ticket))
                return;
            setRequestDataWithData(reply);
        });
}

void JOVTabGameServer1ListView::setRequestDataWithData(const nlohmann::json& reply)
{
    // Old groups go even when the reply brings none, so a reply whose data is not an array leaves
    // the list empty with its empty text showing.
    m_timeMutListArr.clear();
    m_itemsMutListArr.clear();
    const auto& data = ResponseEnvelope::successData(reply);
    if (data.is_array()) {
        for (const auto& group : data) {
            // A group needs its time as text and its servers as a list; anything else goes whole.
            if (!group.is_object() || !group.contains("time") || !group["time"].is_string() || !group.contains("list")
                || !group["list"].is_array())
                continue;
            // These reads rely on the checks above: indexing a const json object by a missing key
            // is undefined, and get throws on a value that is not a string. Time and list are
            // pushed as a pair, so index n means the same group in both vectors.
            m_timeMutListArr.push_back(group["time"].get<std::string>());
            // A group whose list is empty is still kept: it becomes a header without tiles, and it
            // counts as content when the empty text is decided.
            m_itemsMutListArr.push_back(JsonRecord::readList<JOVTabGameServerModel>(group["list"]));
        }
    }
    // The list stays under its empty text, so that it can always be pulled down again.
    m_emptyLab->setHidden(!m_timeMutListArr.empty());
    m_collectionView->reloadData();
}

void JOVTabGameServer1ListView::statuskCenterModelInfoChange(const platform::core::Notification&)
{
    // The groups on screen stay until the new reply arrives, and the new ticket shuts out a reply
    // still on its way for the former mode.
    requestForkGameServerList();
}

void JOVTabGameServer1ListView::didSelectItem(int section, int item)
{
    // Both the section and the item are checked against the current vectors before use, so a path
    // that no longer matches them does nothing.
    if (section < 0 || item < 0 || static_cast<std::size_t>(section) >= m_itemsMutListArr.size())
        return;
    const auto& group = m_itemsMutListArr[static_cast<std::size_t>(section)];
    if (static_cast<std::size_t>(item) < group.size())
        GameListPage::openGameDetail(*this, group[static_cast<std::size_t>(item)].game_id);
}
