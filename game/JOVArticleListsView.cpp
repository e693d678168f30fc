/*
 * Serves several article types with one kind of row: the type given at creation is turned into a
 * server category, and the shared list does the loading and paging.
 */
#include "game/JOVArticleListsView.h"

#include "foundation/ui/DesignUnits.h"
#include "game/ArticleCategory.h"
#include "game/JOVArticleListsCell.h"
#include "platform/ui/TableView.h"

using namespace platform::ui;
using namespace design;

std::shared_ptr<JOVArticleListsView> JOVArticleListsView::initWithFrame(Rect frame, std::string articleType)
{
    auto list = View::make<JOVArticleListsView>(frame, std::move(articleType));
    // The type is read back from the list because the argument has been moved from. Type "1" asks
    // for category "4", and the table starts h(20) down, which the empty row's height allows for.
    list->startList(ArticleCategory::ofArticleType(list->articleType()), h(20), hex("#ffffff"));
    return list;
}

JOVArticleListsView::JOVArticleListsView(Rect frame, std::string articleType)
    : InformationListView(frame)
    , m_articleType(std::move(articleType))
{
}

double JOVArticleListsView::itemRowHeight() const
{
    return h(216);
}

namespace {

std::shared_ptr<JOVArticleListsCell> articleCell(TableView& table)
{
    // No row to reuse gives null, and a new one is made under the same default identifier, so it
    // can be reused later.
    auto cell = table.dequeueReusableCell<JOVArticleListsCell>(JOVArticleListsCell::reuseIdentifier);
    return cell ? cell : View::make<JOVArticleListsCell>();
}

} // namespace

std::shared_ptr<TableViewCell> JOVArticleListsView::cellForItem(TableView& table, int row)
{
    auto cell = articleCell(table);
    cell->setArticleWithModel(dataArr[static_cast<std::size_t>(row)]);
    return cell;
}

std::shared_ptr<TableViewCell> JOVArticleListsView::emptyCell(TableView& table)
{
    auto cell = articleCell(table);
    cell->showEmpty();
    return cell;
}
