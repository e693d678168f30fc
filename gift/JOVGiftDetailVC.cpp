/*
 * Loads one gift pack, lays it out as a two-section table and lets the user claim it and copy its
 * code. A reply becomes m_detailModel, from which the block headings and their heights are derived
 * before the table reloads; the table's callbacks then read only those three, so they must change
 * together. Section 0 holds the header row and the code row, section 1 the text blocks. A claim
 * does not edit the pack itself but leads to a new detail request, whose reply redraws the page. A
 * change of login blanks the user's fields first and then asks again.
 */
#include "gift/JOVGiftDetailVC.h"

#include "foundation/net/AfterReply.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "gift/GiftCodeCopy.h"
#include "gift/GiftVipGate.h"
#include "gift/JOVGiftDetailCell.h"
#include "gift/JOVMyGiftVC.h"
#include "gift/JOVReceiveSucView.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebImage.h"

using namespace platform::ui;
using namespace design;
using platform::graphics::AttributedString;
using platform::graphics::ParagraphStyle;
using platform::graphics::TextAttributes;

namespace {

constexpr const char* validityHeading = "使用期限";

// The blocks after "使用期限", in the order they show, with the text each shows.
struct TextBlock {
    const char* heading;
    // Pointing at the member lets one table serve both the test for an empty text and the lookup
    // of the text to show.
    Text JOVGiftDetailModel::*value;
};
// A heading is also the key by which blockText finds its value, so each must differ from the
// others and from "使用期限". Each must also have four characters, which the fixed heading length in
// blockText counts on.
constexpr TextBlock optionalBlocks[] = {
    { "兑换资格", &JOVGiftDetailModel::competence },
    { "礼包内容", &JOVGiftDetailModel::digest },
    { "使用说明", &JOVGiftDetailModel::desribe },
    { "注意事项", &JOVGiftDetailModel::notice },
};

std::string validityText(const JOVGiftDetailModel& pack)
{
    // Only the exact text "0" becomes "永久"; any other end time, even an empty one, is printed as
    // the server sent it.
    const std::string end = pack.end_time == Text("0") ? "永久" : pack.end_time.str();
    return "有效期：" + pack.start_time.str() + "至" + end;
}

TextAttributes lineSpacing(double points)
{
    TextAttributes attributes;
    attributes.paragraph = ParagraphStyle { .lineSpacing = points };
    return attributes;
}

} // namespace

void JOVGiftDetailVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    // The views come before the request because applying the reply measures with m_sizingCell and
    // reloads tableView, both made here.
    setMainView();
    requestForkGiftGiftDetail();
}

void JOVGiftDetailVC::setMainView()
{
    setNavTitle("礼包");
    bTitleLab->setTextAlignment(platform::graphics::TextAlignment::left);
    auto record = View::make<Button>();
    buttonTitle(*record, "领取记录", whole(JOVToolClass::sizeWithPX(36)), hex("#2089FE"));
    record->addAction([this] { clickRecordBtn(); });
    bNaviView->addSubview(record);
    record->anchors().right(parent().right()).centerY(of(bTitleLab).centerY()).width(w(200)).height(h(120));

    // Never added to the page: it only lends its block label to fittedBlockHeight.
    m_sizingCell = View::make<JOVGiftDetailCell>();
    const auto screen = JOVDeviceFacts::screenBounds();
    tableView = View::make<TableView>(
        Rect { 0, 0, screen.width(), screen.height() - (JOVDeviceFacts::statusBarAllowance() + h(130)) }, TableViewStyle::grouped);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBounces(false);
    tableView->setBackgroundColor(hex("#FEFEFE"));
    tableView->numberOfSections = [] { return 2; };
    tableView->numberOfRows = [this](int section) {
        if (section == 1)
            return static_cast<int>(dataArr.size());
        // The code row exists only for a claimed pack, so row 1 of this section can count on
        // isReceived.
        return m_detailModel->isReceived() ? 2 : 1;
    };
    tableView->heightForRow = [this](IndexPath path) {
        // Heights are looked up by the same index as dataArr, so the two lists must stay equally
        // long.
        if (path.section == 1)
            return cellHArr[static_cast<std::size_t>(path.row)];
        return path.row == 0 ? h(190) : h(110);
    };
    tableView->heightForHeader = [](int) { return TableView::hiddenHeight; };
    tableView->heightForFooter = [](int section) { return section == 0 ? h(30) : TableView::hiddenHeight; };
    tableView->viewForFooter = [](TableView&, int) {
        auto footer = View::make();
        auto line = View::make();
        line->setBackgroundColor(hex("#F2F2F2"));
        footer->addSubview(line);
        line->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(3));
        return footer;
    };
    tableView->cellForRow = [this](TableView& table, IndexPath path) -> std::shared_ptr<TableViewCell> {
        auto cell = table.dequeueReusableCell<JOVGiftDetailCell>(JOVGiftDetailCell::reuseIdentifier);
        // Actions are added when a cell is made and not on each fill; otherwise a reused cell
        // would gather one more action every time it scrolled in.
        if (!cell) {
            cell = View::make<JOVGiftDetailCell>();
            // Cells live in this page's table, so the page is there whenever they are tapped.
            cell->receiveBtn().addAction([this] { clickReceiveBtn(); });
            cell->copyyBtn().addAction([this] { clickCopyBtn(); });
        }
        fillCell(*cell, path.section, path.row);
        return cell;
    };
    bContentView->addSubview(tableView);
    // Made last, since its first callback reloads the table built above.
    m_login = std::make_unique<LoginBoundContent>(LoginBoundContent::Whose::anyones, [this] { forgetTheLogin(); },
        [this] { requestForkGiftGiftDetail(); });
}

void JOVGiftDetailVC::forgetTheLogin()
{
    // The pack is anyone's to see; the code and the claim were the login's that went.
    if (m_detailModel) {
        // Works on a copy that then replaces the whole record. With received empty the pack reads
        // as unclaimed, so the code row goes and "领取" comes back; the text blocks depend on
        // neither field, so their headings and heights stay valid.
        auto pack = *m_detailModel;
        pack.novice = {};
        pack.received = {};
        m_detailModel = std::move(pack);
    }
    tableView->reloadData();
}

void JOVGiftDetailVC::requestForkGiftGiftDetail(std::function<void()> answered)
{
    // Every opener names a pack; without one there is nothing to ask for.
    if (m_giftId.empty()) {
        // The caller is answered even though nothing is sent, so that whatever waits on this
        // request does not wait for good.
        if (answered)
            answered();
        return;
    }
    // Issued before sending, so a later request makes this ticket outdated even if this reply
    // arrives last.
    const auto ticket = m_detailRequests.issue();
    // The reply's closure shares ownership of the page, which therefore still exists if it was
    // closed in the meantime.
    auto self = std::static_pointer_cast<JOVGiftDetailVC>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl(
        detailPath, { { "gift_id", m_giftId } },
        [self, ticket, answered](const nlohmann::json& reply) {
            // Set up ahead of the ticket check, so that an outdated reply also counts as an answer
            // to its caller.
            const AfterReply then(answered);
            // An older reply, such as the first load's arriving after the reload of a claim, would show
            // the pack unclaimed again.
            if (!self->m_detailRequests.isNewest(ticket))
                return;
            if (RequestHttpEngine::resultIsSuccess(reply))
                self->setRequestDataWithData(reply);
            else
                JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
        },
        // A pack refused to nobody: a claim held for it opens again.
        RequestUnansweredBlock { answered });
}

void JOVGiftDetailVC::setRequestDataWithData(const nlohmann::json& reply)
{
    const auto& data = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply));
    // The pack must be in place before the loops below: the first tests its texts, and the second
    // measures through blockText, which reads m_detailModel.
    m_detailModel = JsonRecord::read<JOVGiftDetailModel>(data);
    dataArr = { validityHeading };
    for (const auto& block : optionalBlocks) {
        if (!((*m_detailModel).*block.value).isEmpty())
            dataArr.push_back(block.heading);
    }
    // Fitted now, before the table asks, so that no block cuts its text.
    cellHArr.clear();
    for (const auto& heading : dataArr)
        cellHArr.push_back(fittedBlockHeight(heading) + h(50));
    tableView->reloadData();
}

AttributedString JOVGiftDetailVC::blockText(const std::string& heading) const
{
    const auto& pack = *m_detailModel;
    std::string value;
    // "使用期限" is not in the table, so the loop leaves its value empty and the test below supplies
    // it from the two validity times.
    for (const auto& block : optionalBlocks) {
        if (heading == block.heading)
            value = (pack.*block.value).str();
    }
    if (heading == validityHeading)
        value = validityText(pack);
    auto text = JOVToolClass::mutAttStrWithBaseStr(heading + "\n" + value, value, hex("#949494"));
    // The four characters of the heading and its line break, then the value.
    constexpr std::size_t headingLength = 5;
    // The ranges count characters, not UTF-8 bytes. For "使用说明", a line break and "abc" the length
    // is 8: the heading's range is 0 to 5 with the wide spacing, and the value's starts at 5 and
    // is 3 long.
    text.addAttributes({ 0, headingLength }, lineSpacing(h(24)));
    // Without a value there is nothing after the line break, and the second range would be empty.
    if (text.length() > headingLength)
        text.addAttributes({ headingLength, text.length() - headingLength }, lineSpacing(h(10)));
    return text;
}

AttributedString JOVGiftDetailVC::remainingText() const
{
    const std::string share = m_detailModel->remainingShare();
    return JOVToolClass::mutAttStrWithBaseStr("剩余 " + share, share, hex("#2089FE"));
}

double JOVGiftDetailVC::fittedBlockHeight(const std::string& heading)
{
    auto& label = m_sizingCell->contentLab();
    // The text is set on a real cell's label, so its font and line settings count in the height.
    // Measuring with different text or width than the row shows would give a wrong row height.
    label.setAttributedText(blockText(heading));
    return label.sizeThatFits({ JOVDeviceFacts::screenBounds().width() - w(60), h(1000) }).height;
}

void JOVGiftDetailVC::fillCell(JOVGiftDetailCell& cell, int section, int row)
{
    // A reused cell may last have served another kind of row, so every branch below starts from
    // nothing visible and shows its own views.
    cell.hideAll();
    const auto& pack = *m_detailModel;
    if (section == 1) {
        const auto index = static_cast<std::size_t>(row);
        cell.contentLab().setHidden(false);
        cell.contentLab().setAttributedText(blockText(dataArr[index]));
        // The row's height less the h(50) added when it was fitted, which is the height of the
        // text alone.
        cell.setContentHeight(cellHArr[index] - h(50));
        return;
    }
    if (row == 1) {
        cell.baseView().setHidden(false);
        cell.noviceLab().setHidden(false);
        cell.copyyBtn().setHidden(false);
        cell.noviceLab().setAttributedText(JOVToolClass::mutAttStrWithBaseStr("激活码：" + pack.novice.str(), pack.novice, hex("#444444")));
        return;
    }
    auto& icon = cell.iconView();
    icon.setHidden(false);
    // A reused row starts from the plain grey square: no earlier picture, no earlier failure.
    icon.setImage(nullptr);
    icon.setBackgroundColor(hex("#F2F2F2"));
    // The picture may arrive after the cell is gone, so the callback holds the icon weakly and
    // does nothing then. A failed load, any code but 0, turns the square a darker grey.
    WebImage::setImage(icon, pack.icon.str(), [weak = icon.weak_from_this()](const auto&, int errorCode) {
        if (auto shown = weak.lock(); shown && errorCode != 0)
            shown->setBackgroundColor(hex("#E2E2E2"));
    });
    cell.nameLab().setHidden(false);
    cell.nameLab().setText(pack.game_name.str() + pack.giftbag_name.str());
    cell.remain_numLab().setHidden(false);
    cell.remain_numLab().setAttributedText(remainingText());
    // A claimed pack has its code row instead of the button, which hideAll has already hidden.
    if (!pack.isReceived()) {
        cell.receiveBtn().setHidden(false);
        // Styled on every fill, because the level needed belongs to the pack and a reused button
        // still wears its earlier look.
        GiftVipGate::styleClaimButton(cell.receiveBtn(), GiftVipGate::isBelowPackVip(pack.vip));
    }
}

void JOVGiftDetailVC::clickReceiveBtn()
{
    // Login is checked before the pack, so a visitor without one is sent to log in and has to tap
    // again afterwards.
    if (!JOVLoginInfoTools::isLoggedIn()) {
        addLoginVC();
        return;
    }
    // The claim uses the id from the reply, not the one the page was opened with, so a reply
    // lacking it ends in the message.
    if (!m_detailModel->gift_id.isEmpty())
        requestForkGiftGetGift();
    else
        JOVBaseTipsView::showWithTitle(badGiftMessage);
}

void JOVGiftDetailVC::requestForkGiftGetGift()
{
    auto self = std::static_pointer_cast<JOVGiftDetailVC>(shared_from_this());
    // Three outcomes: success shows the code and reloads, a clear refusal only shows the server's
    // message since nothing changed, and an unknown outcome reloads to find out.
    m_claimRequest.post(claimPath, { { "gift_id", m_detailModel->gift_id.str() } }, [self](const nlohmann::json& reply) {
        if (RequestHttpEngine::resultIsSuccess(reply)) {
            self->setRequestDataWithReceiveData(reply);
            return;
        }
        if (!ResponseEnvelope::isOutcomeUnknown(reply)) {
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
            return;
        }
        // The server may have handed out the code all the same: the pack it sends shows it, and the
        // opener's list is asked again as after a claim. Until the pack is in, it claims nothing more;
        // a code it shows is told as the claim's answer would have told it.
        self->reloadAfterClaim([self, open = self->m_claimRequest.hold(), message = ResponseEnvelope::msg(reply)] {
            if (open)
                open();
            if (!self->m_detailModel || !JOVReceiveSucView::showForCode(self->m_detailModel->novice))
                JOVBaseTipsView::showWithTitle(message);
        });
    });
}

void JOVGiftDetailVC::setRequestDataWithReceiveData(const nlohmann::json& reply)
{
    // The pop-up takes the code from the claim's own reply and so need not wait for the reload.
    JOVReceiveSucView::showForClaimReply(reply);
    reloadAfterClaim();
}

void JOVGiftDetailVC::reloadAfterClaim(std::function<void()> answered)
{
    // Sent before the opener's callback runs, but not awaited: the callback must not expect the
    // new pack to be in yet.
    requestForkGiftGiftDetail(std::move(answered));
    if (m_block)
        m_block();
}

void JOVGiftDetailVC::clickCopyBtn()
{
    GiftCodeCopy::copyCode(m_detailModel->novice);
}

void JOVGiftDetailVC::clickRecordBtn()
{
    // The records belong to a user, so without a login the login page opens instead.
    if (!JOVLoginInfoTools::isLoggedIn()) {
        addLoginVC();
        return;
    }
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<JOVMyGiftVC>(), true);
}
