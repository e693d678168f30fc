/*
 * Runs a paged article list: startList builds the table and the pager, and from then on both work
 * through callbacks. The pager hands each reply to setRequestDataWithData, which changes dataArr
 * and reloads the table, and the table then asks for its rows again. The callbacks read dataArr
 * afresh on each call, so it must not change without a reload.
 */
#include "game/InformationListView.h"

#include "foundation/store/JsonRecord.h"
#include "game/JOVInfomationDetailVC.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <algorithm>

using namespace platform::ui;

InformationListView::InformationListView(Rect frame)
    : JOVBaseView(frame)
{
}

void InformationListView::startList(std::string category, double tableTop, platform::graphics::Color background)
{
    // Stored before the pager is made, since the pager's request parameters are built from it.
    m_category = std::move(category);
    tableView = View::make<TableView>();
    tableView->setBackgroundColor(background);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setAlwaysBounceVertical(true);
    // The table calls back only while this list holds it.
    tableView->numberOfRows = [this](int) { return std::max(1, static_cast<int>(dataArr.size())); };
    // The list's frame is set when it is made, before the table has been laid out.
    tableView->heightForRow = [this, tableTop](IndexPath) { return dataArr.empty() ? frame().height() - tableTop : itemRowHeight(); };
    // With no articles the table still has one row; its index 0 is not below size 0, so it gets
    // the empty row.
    tableView->cellForRow = [this](TableView& table, IndexPath path) {
        return static_cast<std::size_t>(path.row) < dataArr.size() ? cellForItem(table, path.row) : emptyCell(table);
    };
    tableView->onDidSelectRow = [this](TableView& table, IndexPath path) {
        table.deselectRow(path, true);
        didSelectRow(path.row);
    };
    addSubview(tableView);
    tableView->anchors().left(parent().left()).right(parent().right()).top(parent().top(), tableTop).bottom(parent().bottom());

    m_pager = std::make_unique<TablePager>(
        listPath, [this](const nlohmann::json& data, bool replacesList) { setRequestDataWithData(data, replacesList); },
        RequestParameters { { "category", m_category } }, TablePager::FailureNotice::none);
    m_pager->install(*tableView);
    m_pager->requestFirstPage();
}

// A first page that is not a list still clears the articles and leaves the empty row, while a
// later one leaves the rows as they were. Ten rows and a second page of three give thirteen.
void InformationListView::setRequestDataWithData(const nlohmann::json& data, bool replacesList)
{
    if (replacesList)
        dataArr.clear();
    if (data.is_array()) {
        for (auto& article : JsonRecord::readList<JOVInfomationListModel>(data))
            dataArr.push_back(std::move(article));
    }
    tableView->reloadData();
}

void InformationListView::didSelectRow(int row)
{
    // The empty row can be tapped too: it arrives as row 0 with dataArr empty and must open
    // nothing.
    if (row < 0 || static_cast<std::size_t>(row) >= dataArr.size())
        return;
    auto article = std::make_shared<JOVInfomationDetailVC>();
    article->setArticle_id(dataArr[static_cast<std::size_t>(row)].article_id.str());
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(article, true);
}
