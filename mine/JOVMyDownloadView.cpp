/*
 * Shows the games of one flat list as table rows, with a choice mark per row in delete mode. A
 * reply refills dataArr, resets the choices to its size and reloads the table, in that order. The
 * choices work with groups, so the whole list counts as group 0 and a game's place in it is its
 * row; marks, choices and recordIds all rely on this.
 */
#include "mine/JOVMyDownloadView.h"

#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "mine/JOVMyDownloadCell.h"
#include "mine/MyGamesTable.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

using namespace platform::ui;
using namespace design;

std::shared_ptr<JOVMyDownloadView> JOVMyDownloadView::initWithFrame(Rect frame)
{
    auto page = View::make<JOVMyDownloadView>(frame);
    page->requestForkUserMyDownGame();
    return page;
}

JOVMyDownloadView::JOVMyDownloadView(Rect frame)
    : MyGamesDeletablePage(frame, listPath, deletePath, "down")
{
    setMainView();
}

void JOVMyDownloadView::setMainView()
{
    tableView = MyGamesTable::addTo(*this, dataArr,
        { .wireNewRow =
                [this](JOVMyDownloadCell& cell) {
                    // The mark carries its row in its tag.
                    auto& mark = cell.chooseBtn();
                    // Runs once per new row, so reuse adds no second action. The pointer is weak
                    // because the button itself holds the closure; if it is gone, the cast of the
                    // null pointer stays null and nothing happens.
                    mark.addAction([this, weak = std::weak_ptr<View>(mark.shared_from_this())] {
                        if (auto button = std::static_pointer_cast<Button>(weak.lock()))
                            clickChooseBtn(*button);
                    });
                },
            .fillGameRow =
                [this](JOVMyDownloadCell& cell, const JOVMyGameListModel& game, int row) {
                    cell.showGame(game, game.features.str());
                    auto& mark = cell.chooseBtn();
                    // showGame has just hidden the mark, and a reused one carries another row's
                    // tag and state, so all three are set at each fill.
                    mark.setHidden(!isDelete());
                    mark.setTag(row);
                    mark.setSelected(chooseMutArr().isChosen(0, static_cast<std::size_t>(row), game.record_id));
                },
            .mayShowEmpty = [this] { return mayShowEmpty(); } });

    addDeleteBar();
    dataArr.clear();
    choices().reset({ 0 });
}

void JOVMyDownloadView::setRequestDataWithData(const nlohmann::json& reply)
{
    dataArr.clear();
    const auto& data = ResponseEnvelope::successData(reply);
    // Every element makes a row, as the mapper makes a game of anything.
    if (data.is_array()) {
        for (const auto& element : data)
            dataArr.push_back(JsonRecord::read<JOVMyGameListModel>(element));
    }
    // Five games give one group of five, with places 0 to 4 equal to the rows.
    choices().reset({ dataArr.size() });
    // The empty row is as tall as the table, which a reply may reach before the first layout.
    layoutIfNeeded();
    tableView->reloadData();
}

void JOVMyDownloadView::clickChooseBtn(Button& button)
{
    const auto row = static_cast<std::size_t>(button.tag());
    // The cast turns a negative tag into a huge row, so the tag itself is tested as well before
    // the row is used.
    if (button.tag() < 0 || row >= dataArr.size())
        return;
    chooseGame(button, 0, row, dataArr[row].record_id);
}

void JOVMyDownloadView::placeListForDeleteMode(bool deleting)
{
    // Frees 116 units under the table while deleting, and lays out at once so that the new height
    // holds on return.
    tableView->anchors().bottom(parent().bottom(), deleting ? -h(116) : 0);
    setNeedsLayout();
    layoutIfNeeded();
}

std::vector<std::vector<Text>> JOVMyDownloadView::recordIds() const
{
    std::vector<Text> ids;
    for (const auto& game : dataArr)
        ids.push_back(game.record_id);
    // Wrapped as the single group 0, in row order, to match the group and row that clickChooseBtn
    // passes on.
    return { ids };
}

void JOVMyDownloadView::reloadList()
{
    tableView->reloadData();
}
