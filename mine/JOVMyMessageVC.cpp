/*
 * Shows the login's messages in a table and opens what a tapped one points to. Each list reply
 * goes through setRequestDataWithData, which rebuilds dataMutArr and reloads the table; the
 * table's callbacks read that vector directly, so a change to it must be followed by a reload.
 * m_login clears the list or asks for it again when the login changes, and decides whether an
 * empty vector shows the "no messages" row or no row. A "2" message takes a second request, whose
 * reply holds the id of the game to open.
 */
#include "mine/JOVMyMessageVC.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "game/JOVGameDetailVC.h"
#include "mine/JOVMyMsgCell.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "web/JOVWkWebViewVC.h"

using namespace platform::ui;
using namespace design;

void JOVMyMessageVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("消息中心");
    setMainView();
}

void JOVMyMessageVC::setMainView()
{
    // Made before the table, whose row count asks m_login, and before the first request, whose
    // reply reports to it.
    m_login = std::make_unique<LoginBoundContent>(LoginBoundContent::Whose::theLogins, [this] { forgetTheLogin(); }, [this] { requestForkUserGetTipLists(); });
    tableView = View::make<TableView>();
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBackgroundColor(hex("#F8F8F8"));
    // The table calls back only while this screen holds it.
    tableView->numberOfRows = [this](int) {
        if (dataMutArr.empty())
            return m_login->mayShowEmpty() ? 1 : 0;
        return static_cast<int>(dataMutArr.size());
    };
    // The single empty row takes the table's whole height; a message row takes 250 design pixels.
    tableView->heightForRow = [this](IndexPath) { return dataMutArr.empty() ? tableView->frame().height() : h(250); };
    tableView->cellForRow = [this](TableView& table, IndexPath path) -> std::shared_ptr<TableViewCell> {
        auto cell = table.dequeueReusableCell<JOVMyMsgCell>(JOVMyMsgCell::reuseIdentifier);
        if (!cell)
            cell = View::make<JOVMyMsgCell>();
        const auto row = static_cast<std::size_t>(path.row);
        // The empty row is row 0 of no messages, so it fails this test and gets the empty text.
        if (row < dataMutArr.size())
            cell->showMessage(dataMutArr[row]);
        else
            cell->showEmpty();
        return cell;
    };
    tableView->onDidSelectRow = [this](TableView& table, IndexPath path) {
        table.deselectRow(path, true);
        didSelectRow(path.row);
    };
    bContentView->addSubview(tableView);
    tableView->anchors().edges(parent());

    dataMutArr.clear();
    requestForkUserGetTipLists();
    RequestHttpEngine::requestForkUserUserInfo();
}

void JOVMyMessageVC::requestForkUserGetTipLists()
{
    std::weak_ptr<ViewController> weak = weak_from_this();
    RequestHttpEngine::httpPOSTWithUrl(listPath, {}, [weak](const nlohmann::json& reply) {
        auto screen = std::static_pointer_cast<JOVMyMessageVC>(weak.lock());
        if (!screen)
            return;
        // A failure shows the server's message and still goes on, so the list is emptied and the
        // wait for an answer ends.
        if (!RequestHttpEngine::resultIsSuccess(reply))
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
        // Told first, because the reload at the end of the next call asks mayShowEmpty for the row
        // count.
        screen->m_login->answered();
        screen->setRequestDataWithData(reply);
    });
}

void JOVMyMessageVC::setRequestDataWithData(const nlohmann::json& reply)
{
    dataMutArr.clear();
    // Every element makes a card, as the mapper makes a message of anything: one that is no object
    // gives an empty card.
    const auto& data = ResponseEnvelope::successData(reply);
    if (data.is_array()) {
        for (const auto& element : data)
            dataMutArr.push_back(JsonRecord::read<JOVMyMessageModel>(element));
    }
    // The empty row is as tall as the table, which a reply may reach before the first layout.
    view()->layoutIfNeeded();
    tableView->reloadData();
}

// The reload follows the clearing directly: rows left in the table would stand for messages that
// the vector no longer has.
void JOVMyMessageVC::forgetTheLogin()
{
    dataMutArr.clear();
    tableView->reloadData();
}

void JOVMyMessageVC::didSelectRow(int row)
{
    // A tap on the empty row arrives as row 0 with size 0 and ends here.
    if (row < 0 || static_cast<std::size_t>(row) >= dataMutArr.size())
        return;
    const JOVMyMessageModel& message = dataMutArr[static_cast<std::size_t>(row)];
    if (message.jump_event == Text("1")) {
        auto page = std::make_shared<JOVWkWebViewVC>();
        page->setTitleStr("代金券");
        page->setWkWebViewType(WkWebViewType::couponMessage);
        if (auto* navigation = navigationController())
            navigation->pushViewController(page, true);
    } else if (message.jump_event == Text("2")) {
        // Without a game there is nothing to ask about.
        if (!message.game_id.isEmpty())
            requestForkGameGetVersionGameIDWithGame_id(message.game_id.str());
    }
}

void JOVMyMessageVC::requestForkGameGetVersionGameIDWithGame_id(const std::string& gameId)
{
    // Held weakly, so a reply after the screen is gone is dropped.
    std::weak_ptr<ViewController> weak = weak_from_this();
    RequestHttpEngine::httpPOSTWithUrl(versionGamePath, { { "tip_game_id", gameId } }, [weak](const nlohmann::json& reply) {
        if (auto screen = std::static_pointer_cast<JOVMyMessageVC>(weak.lock()))
            screen->setRequestDataWithGameIDData(reply);
    });
}

// Silent on failure. A reply that finds the screen off its stack (the user went back meanwhile)
// opens nothing.
void JOVMyMessageVC::setRequestDataWithGameIDData(const nlohmann::json& reply)
{
    if (!RequestHttpEngine::resultIsSuccess(reply))
        return;
    // Here "data" is the game id itself, not an object or a list.
    const Text gameId = JsonRecord::textOfEntry(reply, "data");
    auto* navigation = navigationController();
    if (gameId.isEmpty() || !navigation)
        return;
    auto detail = std::make_shared<JOVGameDetailVC>();
    detail->setGame_id(gameId.str());
    navigation->pushViewController(detail, true);
}
