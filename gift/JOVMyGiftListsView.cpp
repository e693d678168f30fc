/*
 * Shows the user's claimed or expired gifts in a table and lets them copy a code or delete gifts.
 * The list is loaded through requestForkUserGift; a successful reply replaces dataArr whole in
 * setRequestDataWithData, and the table then asks for its rows again. A tap finds its gift through
 * the row number in the button's tag. A deletion goes from the question to the confirmation to the
 * post, and on success back to a new load. Network replies and confirmations hold the page weakly,
 * as they may come after it is gone.
 */
#include "gift/JOVMyGiftListsView.h"

#include "foundation/net/AfterReply.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "gift/GiftCodeCopy.h"
#include "gift/JOVDeleGiftTipsView.h"
#include "gift/JOVMyGiftListsCell.h"
#include "platform/core/Application.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;

namespace {

// The question over the key window; "确认" closes it and then runs `onConfirm`.
void showDeleteQuestion(bool all, int row, std::function<void()> onConfirm)
{
    auto tips = JOVDeleGiftTipsView::initWithDeleType(all);
    tips->deleBtn->setTag(row);
    tips->deleBtn->addAction(std::move(onConfirm));
    // Without a key window the question is never added, so nobody can answer it and onConfirm does
    // not run.
    if (auto window = platform::core::Application::current().keyWindow())
        window->addSubview(tips);
}

} // namespace

std::shared_ptr<JOVMyGiftListsView> JOVMyGiftListsView::initWithFrame(Rect frame, bool isReceived)
{
    auto page = View::make<JOVMyGiftListsView>(frame, isReceived);
    // Sent here and not from the constructor: the request takes weak_from_this(), which is empty
    // until a shared pointer owns the page.
    page->requestForkUserGift();
    return page;
}

JOVMyGiftListsView::JOVMyGiftListsView(Rect frame, bool isReceived)
    : JOVBaseView(frame)
    , m_isReceived(isReceived)
{
    setMainView();
}

void JOVMyGiftListsView::setMainView()
{
    // Comes before the table, whose bottom edge is anchored to this button. On the claimed page
    // deleteBtn stays null, which is why later code tests it before use.
    if (!m_isReceived) {
        deleteBtn = View::make<Button>();
        buttonTitle(*deleteBtn, "一键清空", whole(JOVToolClass::sizeWithPX(40)), hex("#FAFAFA"));
        deleteBtn->setBackgroundColor(hex("#2089FE"));
        // Half its height: a pill.
        deleteBtn->layer().cornerRadius = h(57);
        deleteBtn->setClipsToBounds(true);
        deleteBtn->addAction([this] { clickAllDeleteBtn(); });
        addSubview(deleteBtn);
        deleteBtn->anchors()
            .left(parent().left(), w(30))
            .right(parent().right(), -w(30))
            .bottom(parent().bottom(), JOVDeviceFacts::isHomeIndicatorDevice() ? 0 : -h(50))
            .height(h(114));
    }

    tableView = View::make<TableView>();
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBackgroundColor(hex("#ffffff"));
    tableView->setAlwaysBounceVertical(true);
    // The table calls back only while this page holds it.
    tableView->numberOfRows = [this](int) {
        // An empty list yields one row for the placeholder, but only once m_login allows it; until
        // then the table has no row at all, so a page still waiting does not claim to be empty.
        if (dataArr.empty())
            return m_login.mayShowEmpty() ? 1 : 0;
        return static_cast<int>(dataArr.size());
    };
    tableView->heightForRow = [this](IndexPath) { return h(m_isReceived ? 230 : 160); };
    tableView->cellForRow = [this](TableView& table, IndexPath path) -> std::shared_ptr<TableViewCell> {
        auto cell = table.dequeueReusableCell<JOVMyGiftListsCell>(JOVMyGiftListsCell::reuseIdentifier);
        if (!cell) {
            cell = View::make<JOVMyGiftListsCell>();
            // Wired once per cell; the buttons carry their row in their tags.
            auto& copy = cell->copyyBtn();
            // The action holds its own button weakly, since a shared pointer kept inside the
            // button's action would keep the button alive for good. The row is read from the tag
            // at tap time, because a reused cell may by then show another gift.
            copy.addAction([this, weak = std::weak_ptr<View>(copy.shared_from_this())] {
                if (auto button = std::dynamic_pointer_cast<Button>(weak.lock()))
                    clickCopyBtn(*button);
            });
            auto& remove = cell->deleteBtn();
            remove.addAction([this, weak = std::weak_ptr<View>(remove.shared_from_this())] {
                if (auto button = std::dynamic_pointer_cast<Button>(weak.lock()))
                    clickDeleteBtn(*button);
            });
        }
        const auto row = static_cast<std::size_t>(path.row);
        // With no gifts the only row is 0, and 0 >= 0 picks the placeholder. The same test keeps a
        // row beyond the list from reading past its end.
        if (row >= dataArr.size())
            cell->showEmpty();
        else if (m_isReceived)
            cell->showReceived(dataArr[row], path.row);
        else
            cell->showOverdue(dataArr[row], path.row);
        return cell;
    };
    addSubview(tableView);
    auto& tablePlace = tableView->anchors().left(parent().left()).right(parent().right()).top(parent().top());
    if (deleteBtn)
        tablePlace.bottom(of(deleteBtn).top(), -h(50));
    else
        tablePlace.bottom(parent().bottom());

    // The spinner stops at once; the reply fills the page whenever it comes.
    tableView->setRefreshHeader(RefreshHeader::make([this] {
        requestForkUserGift();
        tableView->refreshHeader()->endRefreshing();
    }));
}

void JOVMyGiftListsView::requestForkUserGift(std::function<void()> answered)
{
    // Each reply compares its own number with the newest. If requests 4 and 5 are both under way,
    // the reply to 4 finds m_latestRequest at 5 and is dropped, whichever arrives first.
    const auto request = ++m_latestRequest;
    std::weak_ptr<View> weak = weak_from_this();
    RequestHttpEngine::httpPOSTWithUrl(
        listPath, {},
        [weak, request, answered](const nlohmann::json& reply) {
            // Stands ahead of the early returns, so that answered runs for a dropped or failed
            // reply and for a page that is gone as well, and after the rows have been replaced
            // when the reply is good.
            const AfterReply then(answered);
            auto page = std::static_pointer_cast<JOVMyGiftListsView>(weak.lock());
            if (!page || request != page->m_latestRequest)
                return;
            // A failed load only shows its message; the rows already on the page stay.
            if (!RequestHttpEngine::resultIsSuccess(reply)) {
                JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
                return;
            }
            page->setRequestDataWithData(reply);
        },
        // With nobody logged in no list comes: a deletion held for it opens again.
        RequestUnansweredBlock { answered });
}

void JOVMyGiftListsView::setRequestDataWithData(const nlohmann::json& reply)
{
    // Called with a successful reply, which is an object; its data may be anything.
    m_login.answered();
    const auto& data = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply));
    // The key is "received" or "overdue" by page; a reply without it hands the reader a null value
    // instead of throwing.
    dataArr = JsonRecord::readList<JOVMyGiftListsModel>(data.value(listKey(), nlohmann::json()));
    if (deleteBtn)
        deleteBtn->setHidden(dataArr.empty());
    // The row count reads both m_login and dataArr, so both are brought up to date before the
    // table asks again.
    tableView->reloadData();
}

void JOVMyGiftListsView::forgetTheLogin()
{
    // Emptied before the reload, so that the table cannot draw the former login's gifts once more.
    dataArr.clear();
    if (deleteBtn)
        deleteBtn->setHidden(true);
    tableView->reloadData();
}

void JOVMyGiftListsView::clickCopyBtn(const Button& button)
{
    // The tag may be older than the list, hence the range check; a negative tag turns into a huge
    // unsigned number and fails it too.
    const auto row = static_cast<std::size_t>(button.tag());
    if (row < dataArr.size())
        GiftCodeCopy::copyCode(dataArr[row].novice);
}

void JOVMyGiftListsView::clickDeleteBtn(const Button& button)
{
    const auto row = static_cast<std::size_t>(button.tag());
    if (row >= dataArr.size())
        return;
    std::weak_ptr<View> weak = weak_from_this();
    // The id is copied now and the page held weakly: the question sits on the window, where it can
    // outlast both the rows and the page.
    showDeleteQuestion(false, button.tag(), [weak, giftId = dataArr[row].gift_id] {
        if (auto page = std::static_pointer_cast<JOVMyGiftListsView>(weak.lock()))
            page->clickTipsDeleteBtn(giftId);
    });
}

void JOVMyGiftListsView::clickAllDeleteBtn()
{
    std::weak_ptr<View> weak = weak_from_this();
    showDeleteQuestion(true, 0, [weak] {
        if (auto page = std::static_pointer_cast<JOVMyGiftListsView>(weak.lock()))
            page->clickTipsAllDeleteBtn();
    });
}

void JOVMyGiftListsView::clickTipsDeleteBtn(const Text& giftId)
{
    if (giftId.isEmpty()) {
        JOVBaseTipsView::showWithTitle(badGiftMessage);
        return;
    }
    // Looks for the id anywhere in the list, not at the old row: a gift that moved from row 2 to
    // row 0 is still found. If it has gone meanwhile, nothing is sent and nothing is said.
    const bool stillListed = std::any_of(dataArr.begin(), dataArr.end(), [&](const JOVMyGiftListsModel& gift) { return gift.gift_id == giftId; });
    if (stillListed)
        requestForkGiftDeleteGiftWithID(giftId.str());
}

bool JOVMyGiftListsView::isGone(const std::string& giftId) const
{
    // "all" is not looked up among the ids: the search below would find no such gift and report
    // success even with rows left.
    if (giftId == allGifts)
        return dataArr.empty();
    return std::none_of(dataArr.begin(), dataArr.end(), [&](const JOVMyGiftListsModel& gift) { return gift.gift_id == Text(giftId); });
}

void JOVMyGiftListsView::clickTipsAllDeleteBtn()
{
    requestForkGiftDeleteGiftWithID(allGifts);
}

void JOVMyGiftListsView::requestForkGiftDeleteGiftWithID(const std::string& giftId)
{
    std::weak_ptr<View> weak = weak_from_this();
    // The outcome is told even when the user has left the page meanwhile; only the reload needs it.
    m_deleteRequests.post(giftId, deletePath, { { "gift_id", giftId } }, [weak, giftId](const nlohmann::json& reply) {
        const bool deleted = RequestHttpEngine::resultIsSuccess(reply);
        const bool outcomeUnknown = ResponseEnvelope::isOutcomeUnknown(reply);
        auto page = std::static_pointer_cast<JOVMyGiftListsView>(weak.lock());
        // Two cases end here: the server gave a definite answer, or the page is gone and has no
        // list left to check an unknown one against. In the second case the reply's own message is
        // shown.
        if (!outcomeUnknown || !page) {
            JOVBaseTipsView::showWithTitle(deleted ? deletedMessage : ResponseEnvelope::msg(reply));
            if (deleted && page)
                page->requestForkUserGift();
            return;
        }
        // After a lost answer only the list the server sends tells whether the gift went; until it is
        // in, the gift deletes nothing more. Gone from it, the deletion is told as its answer would
        // have told it.
        page->requestForkUserGift([weak, giftId, open = page->m_deleteRequests.hold(giftId), message = ResponseEnvelope::msg(reply)] {
            // Called before the page is looked up, so that the hold on this gift ends even if the
            // page has gone in the meantime.
            if (open)
                open();
            auto shown = std::static_pointer_cast<JOVMyGiftListsView>(weak.lock());
            // By now a successful reload has replaced dataArr, so isGone judges the new list. If
            // the reload failed, the old rows still hold the gift and the message of the lost
            // answer is shown.
            JOVBaseTipsView::showWithTitle(shown && shown->isGone(giftId) ? deletedMessage : message);
        });
    });
}
