#include "game/InformationListView.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "game/JOVInfomationDetailVC.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

#include <algorithm>

using namespace platform::ui;

InformationListView::InformationListView(Rect frame)
    : JOVBaseView(frame)
{
}

void InformationListView::startList(std::string category, double tableTop, platform::graphics::Color background)
{
    m_category = std::move(category);
    tableView = View::make<TableView>();
    tableView->setBackgroundColor(background);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setAlwaysBounceVertical(true);
    // The table calls back only while this list holds it.
    tableView->numberOfRows = [this](int) { return std::max(1, static_cast<int>(dataArr.size())); };
    // The list's frame is set when it is made, before the table has been laid out.
    tableView->heightForRow = [this, tableTop](IndexPath) { return dataArr.empty() ? frame().height() - tableTop : itemRowHeight(); };
    tableView->cellForRow = [this](TableView& table, IndexPath path) {
        return static_cast<std::size_t>(path.row) < dataArr.size() ? cellForItem(table, path.row) : emptyCell(table);
    };
    tableView->onDidSelectRow = [this](TableView& table, IndexPath path) {
        table.deselectRow(path, true);
        didSelectRow(path.row);
    };
    auto header = RefreshHeader::make([this] { reloadFirstPage(); });
    header->setAutomaticallyChangesAlpha(true);
    tableView->setRefreshHeader(header);
    tableView->setLoadMoreFooter(LoadMoreFooter::make([this] { loadMore(); }));
    addSubview(tableView);
    tableView->anchors().left(parent().left()).right(parent().right()).top(parent().top(), tableTop).bottom(parent().bottom());

    requestForkArticleArticlelists(m_cursor.first());
}

void InformationListView::requestForkArticleArticlelists(const PageCursor::Request& request)
{
    m_page = request.page;
    std::weak_ptr<InformationListView> weak = std::static_pointer_cast<InformationListView>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl(listPath, { { "category", m_category }, { "limit", "10" }, { "page", request.pageText() } },
        [weak, request](const nlohmann::json& reply) {
            auto list = weak.lock();
            if (list && RequestHttpEngine::resultIsSuccess(reply))
                list->setRequestDataWithData(reply, request);
        });
}

void InformationListView::setRequestDataWithData(const nlohmann::json& reply, const PageCursor::Request& request)
{
    // A reply that a newer first page superseded, or a page already shown, would duplicate rows.
    if (!m_cursor.take(request))
        return;
    if (request.replacesList())
        dataArr.clear();
    const auto& data = ResponseEnvelope::data(reply);
    if (data.is_array()) {
        for (auto& article : JsonRecord::readList<JOVInfomationListModel>(data))
            dataArr.push_back(std::move(article));
    }
    tableView->reloadData();
}

void InformationListView::reloadFirstPage()
{
    requestForkArticleArticlelists(m_cursor.first());
    tableView->refreshHeader()->endRefreshing();
}

void InformationListView::loadMore()
{
    requestForkArticleArticlelists(m_cursor.next());
    tableView->loadMoreFooter()->endRefreshing();
}

void InformationListView::didSelectRow(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= dataArr.size())
        return;
    auto article = std::make_shared<JOVInfomationDetailVC>();
    article->setArticle_id(dataArr[static_cast<std::size_t>(row)].article_id.str());
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(article, true);
}
