#include "mine/MyGamesTable.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseView.h"
#include "game/JOVGameDetailVC.h"
#include "mine/JOVMyDownloadCell.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

using namespace platform::ui;
using namespace design;

std::shared_ptr<TableView> MyGamesTable::addTo(JOVBaseView& page, const std::vector<JOVMyGameListModel>& games, Rows rows)
{
    auto table = View::make<TableView>();
    table->setSeparatorStyle(TableViewSeparatorStyle::none);
    table->setBackgroundColor(hex("#ffffff"));
    // The table lives inside the page, which holds the games.
    const auto* list = &games;
    table->numberOfRows = [list, mayShowEmpty = rows.mayShowEmpty](int) {
        if (list->empty())
            return !mayShowEmpty || mayShowEmpty() ? 1 : 0;
        return static_cast<int>(list->size());
    };
    TableView* self = table.get();
    table->heightForRow = [list, self](IndexPath) { return list->empty() ? self->frame().height() : h(200); };
    table->cellForRow = [list, rows = std::move(rows)](TableView& tableView, IndexPath path) -> std::shared_ptr<TableViewCell> {
        auto cell = tableView.dequeueReusableCell<JOVMyDownloadCell>(JOVMyDownloadCell::reuseIdentifier);
        if (!cell) {
            cell = View::make<JOVMyDownloadCell>();
            if (rows.wireNewRow)
                rows.wireNewRow(*cell);
        }
        const auto row = static_cast<std::size_t>(path.row);
        if (row < list->size())
            rows.fillGameRow(*cell, (*list)[row], path.row);
        else
            cell->showEmpty();
        return cell;
    };
    table->onDidSelectRow = [list, &page](TableView& tableView, IndexPath path) {
        tableView.deselectRow(path, true);
        const auto row = static_cast<std::size_t>(path.row);
        if (row < list->size())
            openGameDetail(page, (*list)[row].game_id);
    };
    page.addSubview(table);
    table->anchors().left(parent().left()).right(parent().right()).top(parent().top()).bottom(parent().bottom());
    return table;
}

void MyGamesTable::openGameDetail(JOVBaseView& page, const Text& gameId)
{
    auto detail = std::make_shared<JOVGameDetailVC>();
    detail->setGame_id(gameId.str());
    if (auto* navigation = page.bNavPushVC())
        navigation->pushViewController(detail, true);
}
