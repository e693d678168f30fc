#include "mine/YunGameSubView.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "mine/JOVMyDownloadCell.h"
#include "mine/MyGamesTable.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "web/JOVCloudGameViewController.h"

using namespace platform::ui;
using namespace design;

std::shared_ptr<YunGameSubView> YunGameSubView::initWithFrame(Rect frame)
{
    auto page = View::make<YunGameSubView>(frame);
    page->requestForkUserMyDownGame();
    return page;
}

YunGameSubView::YunGameSubView(Rect frame)
    : JOVBaseView(frame)
{
    setMainView();
}

std::string YunGameSubView::playedText(const JOVMyGameListModel& game)
{
    if (game.total_play_time.isEmpty())
        return {};
    return "已玩" + game.total_play_time.str() + "分钟";
}

void YunGameSubView::setMainView()
{
    tableView = MyGamesTable::addTo(*this, dataArr,
        { .wireNewRow =
                [this](JOVMyDownloadCell& cell) {
                    // The button carries its row in its tag.
                    auto& start = cell.yunGameBtn();
                    start.addAction([this, weak = std::weak_ptr<View>(start.shared_from_this())] {
                        if (auto button = std::static_pointer_cast<Button>(weak.lock()))
                            launcherYunGame(*button);
                    });
                },
            .fillGameRow =
                [](JOVMyDownloadCell& cell, const JOVMyGameListModel& game, int row) {
                    cell.showGame(game, playedText(game));
                    cell.yunGameBtn().setHidden(false);
                    cell.yunGameBtn().setTag(row);
                },
            .mayShowEmpty = [this] { return m_login.mayShowEmpty(); } });
}

void YunGameSubView::forgetTheLogin()
{
    dataArr.clear();
    tableView->reloadData();
}

void YunGameSubView::requestForkUserMyDownGame()
{
    std::weak_ptr<View> weak = weak_from_this();
    const auto ticket = m_requests.issue();
    RequestHttpEngine::httpPOSTWithUrl(listPath, {}, [weak, ticket](const nlohmann::json& reply) {
        auto page = std::static_pointer_cast<YunGameSubView>(weak.lock());
        // An older request's reply that comes last would bring back what the newer one replaced.
        if (page && page->m_requests.isNewest(ticket) && RequestHttpEngine::resultIsSuccess(reply)) {
            page->m_login.answered();
            page->setRequestDataWithData(reply);
        }
    });
}

void YunGameSubView::setRequestDataWithData(const nlohmann::json& reply)
{
    dataArr.clear();
    const auto& data = ResponseEnvelope::data(reply);
    if (data.is_array()) {
        for (const auto& element : data) {
            auto game = JsonRecord::read<JOVMyGameListModel>(element);
            game.isYunGame = true;
            dataArr.push_back(std::move(game));
        }
    }
    // The empty row is as tall as the table, which a reply may reach before the first layout.
    layoutIfNeeded();
    tableView->reloadData();
}

void YunGameSubView::reloadViewWithType(bool isDelete)
{
    tableView->anchors().bottom(parent().bottom(), isDelete ? -h(116) : 0);
    setNeedsLayout();
    layoutIfNeeded();
    requestForkUserMyDownGame();
}

void YunGameSubView::launcherYunGame(const Button& button)
{
    const int row = button.tag();
    if (row < 0 || static_cast<std::size_t>(row) >= dataArr.size())
        return;
    auto cloud = std::make_shared<JOVCloudGameViewController>();
    cloud->setWebUrl(dataArr[static_cast<std::size_t>(row)].redirect_url.str());
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(cloud, false);
}
