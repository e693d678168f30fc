/*
 * Keeps the table and dataArr in step: a reply replaces dataArr, the table reloads, and its
 * callbacks read rows, headers and footers out of it by index. List requests carry a ticket, so a
 * late reply can't overwrite a newer one. A tap on a button goes from the cell to the pack it
 * shows now, then copies, claims or leads to the login. A successful claim, or one of unknown
 * outcome, ends in another list request, since rows learn of codes from the list alone. List
 * replies hold the view weakly; a claim holds it strongly.
 */
#include "gift/GiftPackListView.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "gift/GiftCodeCopy.h"
#include "gift/GiftVipGate.h"
#include "gift/JOVGiftDetailVC.h"
#include "gift/JOVReceiveSucView.h"
#include "gift/JOVTabGiftCell.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebImage.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;

std::shared_ptr<GiftPackListView> GiftPackListView::make(Rect frame, Host host)
{
    auto list = View::make<GiftPackListView>(frame, std::move(host));
    // Sent here and not in the constructor: weak_from_this() is empty until a shared pointer owns
    // the list, so the reply would find no list to fill.
    list->requestForkGiftGift();
    return list;
}

GiftPackListView::GiftPackListView(Rect frame, Host host)
    : View(frame)
    , m_host(std::move(host))
{
    setMainView();
}

double GiftPackListView::tableHeightUnderBars()
{
    // With a home indicator 88 + 44 = 132 points come off the screen's height, without one 49 + 20
    // = 69, besides the scaled bar.
    const bool homeIndicator = JOVDeviceFacts::isHomeIndicatorDevice();
    const double tabBar = homeIndicator ? 88 : 49;
    const double statusBar = homeIndicator ? 44 : 20;
    return JOVDeviceFacts::screenBounds().height() - tabBar - statusBar - h(130);
}

int GiftPackListView::buttonTag(IndexPath path)
{
    // Section 0, row 2 gives 1002 and section 1, row 0 gives 2000. Tags stay distinct as long as a
    // section has fewer than 1000 rows.
    return 1000 * (path.section + 1) + path.row;
}

void GiftPackListView::setMainView()
{
    tableView = View::make<TableView>(Rect { 0, 0, frame().width(), frame().height() }, TableViewStyle::grouped);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBackgroundColor(hex("#FEFEFE"));
    // The table calls back only while this list holds it.
    const auto groups = [this] { return static_cast<int>(dataArr.size()); };
    // At least one section even without games, or the row with the empty text would have no place.
    tableView->numberOfSections = [groups] { return std::max(1, groups()); };
    tableView->numberOfRows = [this, groups](int section) {
        // The test for no groups must come first: the table still asks about section 0 then, and
        // dataArr[0] would not exist.
        return groups() == 0 ? 1 : static_cast<int>(dataArr[static_cast<std::size_t>(section)].gblist.size());
    };
    // With no game the one row fills the table.
    tableView->heightForRow = [this, groups](IndexPath) { return groups() == 0 ? tableView->frame().height() : h(170); };
    tableView->heightForHeader = [groups](int) { return groups() == 0 ? TableView::hiddenHeight : h(180); };
    tableView->heightForFooter = [groups](int section) { return section + 1 == groups() ? TableView::hiddenHeight : h(74); };
    tableView->viewForHeader = [this](TableView&, int section) { return headerView(section); };
    tableView->viewForFooter = [this](TableView&, int section) { return footerView(section); };
    tableView->cellForRow = [this](TableView& table, IndexPath path) -> std::shared_ptr<TableViewCell> {
        auto cell = table.dequeueReusableCell<JOVTabGiftCell>(JOVTabGiftCell::reuseIdentifier);
        if (!cell) {
            cell = View::make<JOVTabGiftCell>();
            // Wired once per cell: the button acts for whatever row its cell shows when it is tapped.
            cell->receiveBtn().addAction([this, weak = std::weak_ptr<View>(cell)] {
                // The cell is held weakly because its own button stores this action; a strong
                // pointer would make a cycle that keeps both alive.
                if (auto tapped = std::static_pointer_cast<JOVTabGiftCell>(weak.lock()))
                    clickReceiveOrCopyBtn(*tapped);
            });
        }
        // Runs for new and reused cells alike, so what the cell showed for its last row is
        // overwritten.
        fillCell(*cell, path);
        return cell;
    };
    tableView->onDidSelectRow = [this](TableView& table, IndexPath path) {
        table.deselectRow(path, true);
        didSelectRow(path);
    };
    addSubview(tableView);
    tableView->anchors().edges(parent());

    // Neither waits for the reply, which replaces the whole list whenever it comes; neither asks while
    // the list is on its way already.
    auto header = RefreshHeader::make([this] {
        pullForList();
        tableView->refreshHeader()->endRefreshing();
    });
    header->setAutomaticallyChangesAlpha(true);
    tableView->setRefreshHeader(header);
    tableView->setLoadMoreFooter(LoadMoreFooter::make([this] {
        pullForList();
        tableView->loadMoreFooter()->endRefreshing();
    }));
}

void GiftPackListView::requestForkGiftGift(std::function<void()> answered)
{
    // Issued before the request goes out, which makes any earlier request on its way a superseded
    // one.
    const auto ticket = m_listRequests.issue();
    std::weak_ptr<View> weak = weak_from_this();
    RequestHttpEngine::httpPOSTWithUrl(listPath, { { "vip", "0" } }, [weak, ticket, answered = std::move(answered)](const nlohmann::json& reply) {
        // Runs before the checks below, so a claim's hold, passed in as this callback, ends even
        // when the list is gone or the reply is superseded.
        if (answered)
            answered();
        auto list = std::static_pointer_cast<GiftPackListView>(weak.lock());
        if (!list)
            return;
        list->m_listRequests.answered(ticket);
        // A reply that a newer request superseded would bring back what that one replaced.
        if (!list->m_listRequests.isNewest(ticket))
            return;
        // A failed reply gets its message here and still goes on to the next step, which empties
        // the list.
        if (!RequestHttpEngine::resultIsSuccess(reply))
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
        list->setRequestDataWithData(reply);
    });
}

void GiftPackListView::pullForList()
{
    // The list on its way is the newest there is: a claim or a login asks again on its own.
    if (!m_listRequests.isNewestOnItsWay())
        requestForkGiftGift();
}

void GiftPackListView::setRequestDataWithData(const nlohmann::json& reply)
{
    // Cleared before the reply is looked at, so a failure leaves no old games behind and the table
    // falls back to its one empty row.
    dataArr.clear();
    if (RequestHttpEngine::resultIsSuccess(reply))
        dataArr = JsonRecord::readList<JOVTabGiftListsModel>(ResponseEnvelope::data(reply));
    // Must follow every change of dataArr: the table's callbacks index into it by the section and
    // row counts they gave at the last reload.
    tableView->reloadData();
}

void GiftPackListView::reloadFromEmpty()
{
    dataArr.clear();
    tableView->reloadData();
    // Asks directly and not through pullForList(), which would do nothing while a request is on
    // its way. That one may belong to the former login; the new ticket makes its reply void.
    requestForkGiftGift();
}

// Turns a table position into a pack, or null when the list has no such row, as for row 0 of a
// list without games. Negative values are ruled out before the casts, which would turn them into
// huge indexes. The pointer leads into dataArr, so it must not be kept past the next reply.
const JOVGiftListsArrModel* GiftPackListView::packAt(IndexPath path) const
{
    if (path.section < 0 || path.row < 0 || static_cast<std::size_t>(path.section) >= dataArr.size())
        return nullptr;
    const auto& packs = dataArr[static_cast<std::size_t>(path.section)].gblist;
    return static_cast<std::size_t>(path.row) < packs.size() ? &packs[static_cast<std::size_t>(path.row)] : nullptr;
}

void GiftPackListView::fillCell(JOVTabGiftCell& cell, IndexPath path) const
{
    const auto* pack = packAt(path);
    // Only the one row of a list without games shows the empty text.
    cell.emptyLab().setHidden(!dataArr.empty());
    // Without a pack the rest of the cell is hidden and its button is left untouched.
    if (!pack) {
        cell.baseView().setHidden(true);
        return;
    }
    cell.baseView().setHidden(false);
    cell.gift_nameLab().setText(pack->giftbag_name.str());
    cell.contentLab().setText(pack->digest.str());
    auto& button = cell.receiveBtn();
    button.setTag(buttonTag(path));
    // A code already held turns the button into a copy button and lifts the gate: a user of level
    // 3 can still copy the code of a level 5 pack, but could not claim it.
    const bool holdsCode = !pack->novice.isEmpty();
    button.setTitle(holdsCode ? "复制" : "领取");
    GiftVipGate::styleClaimButton(button, !holdsCode && GiftVipGate::isBelowPackVip(pack->vip));
}

std::shared_ptr<View> GiftPackListView::headerView(int section) const
{
    auto header = View::make();
    header->setBackgroundColor(hex("#ffffff"));
    // The table asks for a header of section 0 even when there are no games; that gets the plain
    // white view.
    if (static_cast<std::size_t>(section) >= dataArr.size())
        return header;
    const auto& group = dataArr[static_cast<std::size_t>(section)];

    auto icon = View::make<ImageView>();
    imageViewRadiusPT(*icon, whole(h(16)));
    header->addSubview(icon);
    icon->anchors().left(parent().left(), w(30)).centerY(parent().centerY(), h(14)).width(w(112)).height(h(112));
    WebImage::setImage(*icon, group.icon.str(), [weak = icon->weak_from_this()](const auto&, int errorCode) {
        if (auto shown = weak.lock(); shown && errorCode != 0)
            shown->setBackgroundColor(hex("#F2F2F2"));
    });

    auto name = View::make<Label>();
    name->setText(group.relation_game_name.str());
    name->setTextColor(hex("#333333"));
    // Made by name at the exact scaled size, not through the whole-point setters.
    name->setFont(platform::graphics::Font::named("Helvetica-Bold", JOVToolClass::sizeWithPX(44)));
    header->addSubview(name);
    name->anchors().left(of(icon).right(), w(20)).top(of(icon).top()).right(parent().right(), -w(30)).height(h(65));

    auto count = View::make<Label>();
    labelText(*count, "", hex("#949494"), whole(JOVToolClass::sizeWithPX(34)));
    // Passed both inside the title and by itself, so that it can be found and coloured there:
    // three packs give "共3个礼包" with the 3 in blue.
    const std::string number = std::to_string(group.gblist.size());
    count->setAttributedText(JOVToolClass::mutAttStrWithBaseStr("共" + number + "个礼包", number, hex("#018EFE")));
    header->addSubview(count);
    count->anchors().left(of(name).left()).right(of(name).right()).top(of(name).bottom()).height(h(44));
    return header;
}

std::shared_ptr<View> GiftPackListView::footerView(int section) const
{
    auto footer = View::make();
    footer->setBackgroundColor(hex("#ffffff"));
    if (section + 1 == static_cast<int>(dataArr.size()))
        return footer;
    // A white gap, then the grey band between two games.
    auto band = View::make();
    band->setBackgroundColor(hex("#F2F2F2"));
    footer->addSubview(band);
    band->anchors().left(parent().left()).top(parent().top(), h(50)).width(JOVDeviceFacts::screenBounds().width()).height(h(24));
    return footer;
}

void GiftPackListView::clickReceiveOrCopyBtn(const JOVTabGiftCell& cell)
{
    // Comes before the row is looked up: without a login neither copying nor claiming goes ahead,
    // and no request is sent.
    if (!JOVLoginInfoTools::isLoggedIn()) {
        if (m_host.addLoginVC)
            m_host.addLoginVC();
        return;
    }
    // The row the cell shows now, in the list shown now: a cell that a reload dropped acts for nothing.
    const auto path = tableView->indexPathForCell(cell);
    const auto* pack = path ? packAt(*path) : nullptr;
    if (!pack)
        return;
    // The held code is tested first, so a pack whose code is in the list is copied and not claimed
    // again. A pack with neither code nor id has nothing to send and only gives the message.
    if (!pack->novice.isEmpty())
        GiftCodeCopy::copyCode(pack->novice);
    else if (!pack->gift_id.isEmpty())
        requestForkGiftGetGiftWithID(pack->gift_id.str());
    else
        JOVBaseTipsView::showWithTitle(badGiftMessage);
}

void GiftPackListView::requestForkGiftGetGiftWithID(const std::string& giftId)
{
    // The claim is the user's: its outcome is told even if the list went meanwhile.
    auto self = std::static_pointer_cast<GiftPackListView>(shared_from_this());
    m_claimRequests.post(giftId, claimPath, { { "gift_id", giftId } }, [self, giftId](const nlohmann::json& reply) {
        // Success leads to the pop-up and a new list. A failure with a known outcome only shows
        // its message and leaves the list as it stands.
        if (RequestHttpEngine::resultIsSuccess(reply)) {
            self->setRequestDataWithReceiveData(reply);
            return;
        }
        JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
        // The server may have handed out the code all the same: the list it sends shows it, and the
        // pack claims nothing more until it is in.
        if (ResponseEnvelope::isOutcomeUnknown(reply))
            self->requestForkGiftGift(self->m_claimRequests.hold(giftId));
    });
}

void GiftPackListView::setRequestDataWithReceiveData(const nlohmann::json& reply)
{
    // The list is asked again because fillCell() reads the code from dataArr alone: until the new
    // reply is in, the row goes on offering the claim.
    JOVReceiveSucView::showForClaimReply(reply);
    requestForkGiftGift();
}

void GiftPackListView::didSelectRow(IndexPath path)
{
    const auto* pack = packAt(path);
    // The row with the empty text has no pack, so a tap on it opens nothing.
    if (!pack)
        return;
    auto page = std::make_shared<JOVGiftDetailVC>();
    page->setGift_id(pack->gift_id.str());
    std::weak_ptr<View> weak = weak_from_this();
    // The page keeps this callback and may outlive the list, hence the weak pointer.
    page->setBlock([weak] {
        if (auto list = std::static_pointer_cast<GiftPackListView>(weak.lock()))
            list->requestForkGiftGift();
    });
    // Both an unset host function and a null stack are allowed; the page is then simply dropped.
    if (auto* navigation = m_host.navigation ? m_host.navigation() : nullptr)
        navigation->pushViewController(page, true);
}
