/*
 * Supplies the timeline's category, row height and cells to the shared list, which does the
 * loading and paging. Article rows and the empty row come from the same reuse pool, so each is
 * filled completely before it is returned.
 */
#include "game/JOVActivityListsView.h"

#include "foundation/ui/DesignUnits.h"
#include "game/ArticleCategory.h"
#include "game/JOVActivityListsCell.h"
#include "platform/ui/TableView.h"

using namespace platform::ui;
using namespace design;

std::shared_ptr<JOVActivityListsView> JOVActivityListsView::initWithFrame(Rect frame)
{
    auto list = View::make<JOVActivityListsView>(frame);
    // Called after construction, when the overrides that the table's callbacks rely on are in
    // place.
    list->startList(ArticleCategory::activities, 0, hex("#FEFEFE"));
    return list;
}

JOVActivityListsView::JOVActivityListsView(Rect frame)
    : InformationListView(frame)
{
}

double JOVActivityListsView::itemRowHeight() const
{
    return h(754);
}

namespace {

std::shared_ptr<JOVActivityListsCell> activityCell(TableView& table)
{
    auto cell = table.dequeueReusableCell<JOVActivityListsCell>(JOVActivityListsCell::reuseIdentifier);
    return cell ? cell : View::make<JOVActivityListsCell>();
}

} // namespace

std::shared_ptr<TableViewCell> JOVActivityListsView::cellForItem(TableView& table, int row)
{
    auto cell = activityCell(table);
    const auto last = static_cast<int>(dataArr.size()) - 1;
    // Worked out on every fill: when a later page extends the list, the reload gives the former
    // last card its lower line.
    cell->setActivityWithModel(dataArr[static_cast<std::size_t>(row)], row == 0, row == last);
    return cell;
}

std::shared_ptr<TableViewCell> JOVActivityListsView::emptyCell(TableView& table)
{
    auto cell = activityCell(table);
    cell->showEmpty();
    return cell;
}
