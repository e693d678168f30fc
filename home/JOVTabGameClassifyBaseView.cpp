#include "home/JOVTabGameClassifyBaseView.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/UILabelAttribute.h"
#include "game/JOVGameDetailVC.h"
#include "home/JOVTabGameClassifyLeftListView.h"
#include "home/JOVTabHomeCategoryCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

using namespace platform::ui;
using namespace design;

JOVTabGameClassifyBaseView::JOVTabGameClassifyBaseView(Rect frame)
    : JOVBaseView(frame)
{
    setMainView();
    requestForkGameCategoryGameList(m_cursor.first());
}

void JOVTabGameClassifyBaseView::setMainView()
{
    setBackgroundColor(hex("#ffffff"));
    auto rule = View::make(Rect { 0, 0, frame().width(), h(3) });
    rule->setBackgroundColor(hex("#EDEEEF"));
    addSubview(rule);

    const double top = h(3);
    const double height = frame().height() - top;
    leftListView = View::make<JOVTabGameClassifyLeftListView>(Rect { 0, top, w(200), height });
    leftListView->block = [this](const std::string& categoryId) {
        // Another category's games must not stand under this one while its own are on their way.
        if (categoryId != category_id) {
            dataArr.clear();
            emptyLab->setHidden(true);
            tableView->reloadData();
        }
        category_id = categoryId;
        requestForkGameCategoryGameList(m_cursor.first());
    };
    addSubview(leftListView);

    const Rect listFrame { w(200), top, frame().width() - w(200), height };
    tableView = View::make<TableView>(listFrame, TableViewStyle::plain);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBackgroundColor(hex("#FEFEFE"));
    tableView->numberOfSections = [] { return 1; };
    tableView->numberOfRows = [this](int) { return static_cast<int>(dataArr.size()); };
    tableView->heightForRow = [](IndexPath) { return h(210); };
    tableView->cellForRow = [this](TableView& table, IndexPath path) -> std::shared_ptr<TableViewCell> {
        auto cell = table.dequeueReusableCell<JOVTabHomeCategoryCell>(JOVTabHomeCategoryCell::reuseIdentifier);
        if (!cell)
            cell = View::make<JOVTabHomeCategoryCell>();
        cell->setTabHomeCategoryCellWithModel(dataArr.at(static_cast<std::size_t>(path.row)));
        return cell;
    };
    tableView->onDidSelectRow = [this](TableView& table, IndexPath path) {
        table.deselectRow(path, true);
        didSelectRow(path.row);
    };
    // Both controls close as soon as the request is out, not when the reply comes.
    auto header = RefreshHeader::make([this] {
        requestForkGameCategoryGameList(m_cursor.first());
        tableView->refreshHeader()->endRefreshing();
    });
    header->setAutomaticallyChangesAlpha(true);
    tableView->setRefreshHeader(header);
    tableView->setLoadMoreFooter(LoadMoreFooter::make([this] {
        // A pull repeated while the next page is on its way asks nothing more.
        if (const auto next = m_cursor.next())
            requestForkGameCategoryGameList(*next);
        tableView->loadMoreFooter()->endRefreshing();
    }));
    addSubview(tableView);

    emptyLab = View::make<Label>(listFrame);
    labelText(*emptyLab, emptyText, hex("#D2D2D2"), fontPt(42));
    emptyLab->setTextAlignment(platform::graphics::TextAlignment::center);
    emptyLab->setHidden(true);
    // It only shows: a pull on the list under it must still reach the list.
    emptyLab->setUserInteractionEnabled(false);
    addSubview(emptyLab);
}

void JOVTabGameClassifyBaseView::requestForkGameCategoryGameList(const PageCursor::Request& request)
{
    const RequestParameters parameters { { "category_id", category_id }, { "page", request.pageText() }, { "limit", "10" } };
    RequestHttpEngine::httpPOSTWithUrl(listPath, parameters,
        [this, alive = std::weak_ptr<const int>(m_lifetime), request](const nlohmann::json& reply) {
            if (alive.expired())
                return;
            m_cursor.answered(request);
            // A reply that a newer page 1 superseded belongs to a list no longer shown: no toast either.
            if (!m_cursor.isCurrent(request))
                return;
            if (!RequestHttpEngine::resultIsSuccess(reply))
                JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
            setRequestDataWithData(reply, request);
        },
        // A page refused to nobody ends without a reply: it is no longer on its way.
        RequestUnansweredBlock { [this, alive = std::weak_ptr<const int>(m_lifetime), request] {
            if (!alive.expired())
                m_cursor.answered(request);
        } });
}

void JOVTabGameClassifyBaseView::setRequestDataWithData(const nlohmann::json& reply, const PageCursor::Request& request)
{
    if (RequestHttpEngine::resultIsSuccess(reply)) {
        if (!m_cursor.take(request))
            return;
        if (request.replacesList())
            dataArr.clear();
        auto games = JsonRecord::readList<JOVTabGameCategoryModel>(ResponseEnvelope::data(reply));
        dataArr.insert(dataArr.end(), games.begin(), games.end());
    } else if (request.replacesList()) {
        // A failed first page leaves nothing of the list it replaces; a failed later page keeps the
        // list, and the cursor stays, so the next pull-up asks for that page again.
        dataArr.clear();
    }
    tableView->reloadData();
    emptyLab->setHidden(!dataArr.empty());
}

void JOVTabGameClassifyBaseView::statuskCenterModelInfoChange(const platform::core::Notification&)
{
    requestForkGameCategoryGameList(m_cursor.first());
}

void JOVTabGameClassifyBaseView::didSelectRow(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= dataArr.size())
        return;
    // A blank row (no name) still opens its game.
    auto page = std::make_shared<JOVGameDetailVC>();
    page->setGame_id(dataArr[static_cast<std::size_t>(row)].game_id.str());
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(page, true);
}
