#include "wallet/JOVGameCouponVC.h"

#include "foundation/net/AfterReply.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/TableView.h"
#include "wallet/JOVGameCouponCell.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;

void JOVGameCouponVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("代金券");
    setMainView();
}

void JOVGameCouponVC::setMainView()
{
    m_login = std::make_unique<LoginBoundContent>(LoginBoundContent::Whose::anyones, [this] { forgetTheLogin(); }, [this] { requestForkGameCouponList(); });
    tableView = View::make<TableView>(Rect {}, TableViewStyle::plain);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBackgroundColor(hex("#ffffff"));
    tableView->numberOfSections = [] { return 1; };
    tableView->numberOfRows = [this](int) {
        if (dataArr.empty())
            return m_login->mayShowEmpty() ? 1 : 0;
        return static_cast<int>(dataArr.size());
    };
    tableView->heightForRow = [this](IndexPath) { return dataArr.empty() ? tableView->frame().height() : h(340); };
    std::weak_ptr<JOVGameCouponVC> weak = std::static_pointer_cast<JOVGameCouponVC>(shared_from_this());
    tableView->cellForRow = [this, weak](TableView& table, IndexPath path) -> std::shared_ptr<TableViewCell> {
        auto cell = table.dequeueReusableCell<JOVGameCouponCell>(JOVGameCouponCell::reuseIdentifier);
        if (!cell)
            cell = View::make<JOVGameCouponCell>();
        if (dataArr.empty()) {
            cell->showEmpty();
        } else {
            cell->showCoupon(dataArr.at(static_cast<std::size_t>(path.row)), path.row, [weak](const Text& couponId) {
                if (auto self = weak.lock())
                    self->clickReceiveBtn(couponId);
            });
        }
        return cell;
    };
    bContentView->addSubview(tableView);
    tableView->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(16)).bottom(parent().bottom());

    dataArr.clear();
    requestForkGameCouponList();
}

void JOVGameCouponVC::requestForkGameCouponList(std::function<void()> answered)
{
    // Coupons belong to a game: without one there is nothing to ask, and the empty row stays.
    if (m_gameId.empty()) {
        m_login->answered();
        if (answered)
            answered();
        return;
    }
    const auto ticket = m_listRequests.issue();
    std::weak_ptr<JOVGameCouponVC> weak = std::static_pointer_cast<JOVGameCouponVC>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl(
        listPath, { { "game_id", m_gameId } },
        [weak, ticket, answered](const nlohmann::json& reply) {
            const AfterReply then(answered);
            auto self = weak.lock();
            // An older list arriving last would show a claimed coupon unclaimed again.
            if (!self || !self->m_listRequests.isNewest(ticket) || !RequestHttpEngine::resultIsSuccess(reply))
                return;
            self->setRequestDataWithData(reply);
        },
        // A list refused to nobody: a claim held for it opens again.
        RequestUnansweredBlock { answered });
}

void JOVGameCouponVC::forgetTheLogin()
{
    m_listRequests.issue();
    dataArr.clear();
    tableView->reloadData();
}

void JOVGameCouponVC::setRequestDataWithData(const nlohmann::json& reply)
{
    m_login->answered();
    dataArr = JsonRecord::readList<JOVGameCouponModel>(ResponseEnvelope::data(reply));
    // The empty row is as tall as the table, which a reply may reach before the first layout.
    view()->layoutIfNeeded();
    tableView->reloadData();
}

bool JOVGameCouponVC::lists(const Text& couponId) const
{
    return std::any_of(dataArr.begin(), dataArr.end(), [&couponId](const JOVGameCouponModel& coupon) { return coupon.coupon_id == couponId; });
}

bool JOVGameCouponVC::isClaimed(const std::string& couponId) const
{
    return std::any_of(dataArr.begin(), dataArr.end(),
        [&couponId](const JOVGameCouponModel& coupon) { return coupon.coupon_id == Text(couponId) && coupon.receive_status == Text("1"); });
}

void JOVGameCouponVC::clickReceiveBtn(const Text& couponId)
{
    if (JOVLoginInfoTools::getUserInfomationToken().isEmpty()) {
        addLoginVC();
        return;
    }
    // A coupon without an id cannot be claimed: say so in the toast's own words.
    if (couponId.isEmpty()) {
        JOVBaseTipsView::showWithTitle("");
        return;
    }
    if (!lists(couponId))
        return;
    requestForkGameGetCoupon(couponId.str());
}

void JOVGameCouponVC::requestForkGameGetCoupon(const std::string& couponId)
{
    std::weak_ptr<JOVGameCouponVC> weak = std::static_pointer_cast<JOVGameCouponVC>(shared_from_this());
    m_claimRequests.post(couponId, claimPath, { { "coupon_id", couponId } }, [weak, couponId](const nlohmann::json& reply) {
        const bool claimed = RequestHttpEngine::resultIsSuccess(reply);
        const bool outcomeUnknown = ResponseEnvelope::isOutcomeUnknown(reply);
        auto self = weak.lock();
        if (!outcomeUnknown || !self) {
            JOVBaseTipsView::showWithTitle(claimed ? claimedMessage : ResponseEnvelope::msg(reply));
            if (claimed && self)
                self->requestForkGameCouponList();
            return;
        }
        // After a lost answer only the list the server sends tells whether the coupon is the user's;
        // until it is in, the coupon claims nothing more. One it shows claimed is told as the answer
        // would have told it.
        self->requestForkGameCouponList([weak, couponId, open = self->m_claimRequests.hold(couponId), message = ResponseEnvelope::msg(reply)] {
            if (open)
                open();
            auto page = weak.lock();
            JOVBaseTipsView::showWithTitle(page && page->isClaimed(couponId) ? claimedMessage : message);
        });
    });
}
