#include "home/JOVTabGameClassifyLeftListView.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "home/JOVTabHomeCategoryLeftCell.h"
#include "platform/ui/TableView.h"

using namespace platform::ui;
using namespace design;

JOVTabGameClassifyLeftListView::JOVTabGameClassifyLeftListView(Rect initialFrame)
    : JOVBaseView(initialFrame)
{
    tableView = View::make<TableView>(Rect { 0, 0, initialFrame.width(), initialFrame.height() }, TableViewStyle::plain);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBackgroundColor(hex("#F1F1F1"));
    tableView->numberOfSections = [] { return 1; };
    tableView->numberOfRows = [this](int) { return static_cast<int>(dataArr.size()); };
    tableView->heightForRow = [](IndexPath) { return h(150); };
    tableView->cellForRow = [this](TableView& table, IndexPath path) -> std::shared_ptr<TableViewCell> {
        auto cell = table.dequeueReusableCell<JOVTabHomeCategoryLeftCell>(JOVTabHomeCategoryLeftCell::reuseIdentifier);
        if (!cell)
            cell = View::make<JOVTabHomeCategoryLeftCell>();
        cell->setName(dataArr.at(static_cast<std::size_t>(path.row)).type_name.str(), path.row == selected);
        return cell;
    };
    tableView->onDidSelectRow = [this](TableView& table, IndexPath path) {
        table.deselectRow(path, true);
        didSelectRow(path.row);
    };
    addSubview(tableView);
    dataArr = { { Text("0"), Text(allName) } };
    tableView->reloadData();
    requestForkGameCategoryList();
}

void JOVTabGameClassifyLeftListView::requestForkGameCategoryList()
{
    const auto ticket = m_requests.issue();
    RequestHttpEngine::httpPOSTWithUrl(listPath, {},
        [this, alive = std::weak_ptr<const int>(m_lifetime), ticket](const nlohmann::json& reply) {
            if (alive.expired() || !m_requests.isNewest(ticket))
                return;
            setkGameCategoryListDataWithData(reply);
        });
}

void JOVTabGameClassifyLeftListView::setkGameCategoryListDataWithData(const nlohmann::json& reply)
{
    std::vector<JOVCategoryListModel> categories { { Text("0"), Text(allName) } };
    auto fromServer = JsonRecord::readList<JOVCategoryListModel>(ResponseEnvelope::successData(reply));
    categories.insert(categories.end(), fromServer.begin(), fromServer.end());
    dataArr = std::move(categories);
    tableView->reloadData();
}

void JOVTabGameClassifyLeftListView::statuskCenterModelInfoChange(const platform::core::Notification&)
{
    requestForkGameCategoryList();
}

void JOVTabGameClassifyLeftListView::didSelectRow(int row)
{
    if (dataArr.empty() || row < 0 || static_cast<std::size_t>(row) >= dataArr.size())
        return;
    if (block)
        block(dataArr[static_cast<std::size_t>(row)].category_id.str());
    selected = row;
    tableView->reloadData();
}
