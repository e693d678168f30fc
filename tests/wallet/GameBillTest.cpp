/*
 * Checks the game bill: a strip with the total spent above a paged list of payments. The fixture
 * logs in, and each test sets the reply for the list before it opens the screen, because opening
 * loads page 1. Pulling down loads the first page again and replaces the rows, while pulling up
 * adds the next page; both set the total from their reply. The number formatting is tested on its
 * own first, then through the strip.
 */
#include "foundation/ui/JOVToolClass.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "tests/wallet/WalletScreenTest.h"
#include "wallet/JOVGameBillCell.h"
#include "wallet/JOVGameBillVC.h"

using namespace platform::ui;
using namespace wallet_test;
using platform::testing::FakeReply;

namespace {

nlohmann::json payment(const std::string& name, const std::string& amount = "6.00")
{
    return { { "game_name", name }, { "pay_amount", amount }, { "pay_way", "支付宝" }, { "pay_time", "2026-12-01 20:15" }, { "sdk_version", "2" } };
}

// Names count from 1 on every call, so a second page needs another prefix to be told apart.
nlohmann::json payments(int count, const std::string& prefix = "游戏")
{
    auto list = nlohmann::json::array();
    for (int n = 1; n <= count; ++n)
        list.push_back(payment(prefix + std::to_string(n)));
    return list;
}

// Nests the list one level down, as data.data with the total beside it.
FakeReply billReply(nlohmann::json list, nlohmann::json total = "36.00")
{
    nlohmann::json data = { { "data", std::move(list) } };
    // A discarded value stands for a reply without the "total" key; null is sent as a real JSON
    // null, so both cases can be tested.
    if (!total.is_discarded())
        data["total"] = std::move(total);
    return FakeReply::json(reply(200, data));
}

class GameBillTest : public WalletScreenTest {
protected:
    GameBillTest() { logIn(); }

    // Replaces the page that row() reads, so a test can open one bill after another.
    JOVGameBillVC& open()
    {
        screen = push(std::make_shared<JOVGameBillVC>());
        return *screen;
    }

    JOVGameBillCell& row(int index) { return cellAt<JOVGameBillCell>(*screen->tableView, index); }

    std::shared_ptr<JOVGameBillVC> screen;
};

} // namespace

TEST_F(GameBillTest, TheTotalIsTheLeadingNumberWithTwoDecimalsInDoublePrecision)
{
    // Leading blanks and a sign are accepted and text after the number is ignored, so "  12.5元"
    // gives 12.50, but "¥12" does not begin with a number and gives 0.00. 1e999 is too large for a
    // double and also gives 0.00. 1234567.89 needs double precision: a float would hold
    // 1234567.875 and print 1234567.88.
    const std::pair<Text, const char*> cases[] = {
        { Text(), "0.00" },
        { Text(""), "0.00" },
        { Text("abc"), "0.00" },
        { Text("¥12"), "0.00" },
        { Text("6"), "6.00" },
        { Text("1234567.89"), "1234567.89" },
        { Text("  12.5元"), "12.50" },
        { Text("-3.456"), "-3.46" },
        { Text("+7"), "7.00" },
        { Text(".5"), "0.50" },
        { Text("2e3"), "2000.00" },
        { Text("1e999"), "0.00" },
    };
    for (const auto& [total, printed] : cases)
        EXPECT_EQ(JOVGameBillVC::totalWithTwoDecimals(total), printed) << total.str();
}

TEST_F(GameBillTest, BeforeAnyPaymentsTheStripReadsZeroAndAnEmptyBillHidesItKeepingItsBand)
{
    // The failure is held back, so the strip can first be read before any answer and then again
    // after the refusal.
    env.server().route(JOVGameBillVC::listPath, FakeReply::json(reply(0, {}, "账单查询失败")));
    env.server().setHoldsReplies(true);
    auto& bill = open();
    EXPECT_EQ(bill.bTitleLab->text(), "游戏账单");
    EXPECT_EQ(bill.allConsumeLab->text(), "总计消费：0.00");
    // Until payments arrive the strip is plain text, without the "¥" or a colour of its own.
    EXPECT_FALSE(bill.allConsumeLab->attributedText().has_value());
    EXPECT_TRUE(bill.allConsumeLab->isEffectivelyVisible());
    const auto* asked = env.server().lastRequestTo(JOVGameBillVC::listPath);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->field("page"), "1");
    EXPECT_EQ(asked->field("limit"), "10");

    // A failure leaves the strip as it was.
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_EQ(toast(), "账单查询失败");
    EXPECT_EQ(bill.allConsumeLab->text(), "总计消费：0.00");
    ui.advance(1.1);

    env.server().route(JOVGameBillVC::listPath, billReply(nlohmann::json::array()));
    pullDown(*bill.tableView);
    EXPECT_TRUE(bill.allConsumeLab->isHidden());
    EXPECT_DOUBLE_EQ(bill.tableView->frame().y(), JOVToolClass::heightWithPX(100)) << "the list does not move up";
    // The empty bill still has one row, the placeholder, with a height of its own.
    ASSERT_EQ(bill.tableView->rowCount(0), 1);
    EXPECT_DOUBLE_EQ(bill.tableView->rectForRow({ 0, 0 }).height(), JOVToolClass::heightWithPX(150));
    EXPECT_TRUE(row(0).emptyLab().isEffectivelyVisible());
    EXPECT_EQ(row(0).emptyLab().text(), "~空空如也~");
    EXPECT_TRUE(row(0).game_nameLab().isHidden());
    ui.screenshotNamed("game-bill-empty");
}

TEST_F(GameBillTest, TheStripPrintsTheTotalIndentedWithTheNumberInOrange)
{
    struct Case {
        nlohmann::json total;
        const char* number;
    };
    // The first three have no usable number: no key at all, null, and a text without digits. The
    // last two show that the total reads the same whether it comes as text or as a number.
    const Case cases[] = {
        { nlohmann::json(nlohmann::json::value_t::discarded), "0.00" },
        { nullptr, "0.00" },
        { "免费", "0.00" },
        { 6, "6.00" },
        { "1234567.89", "1234567.89" },
        { 1234567.89, "1234567.89" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        env.server().route(JOVGameBillVC::listPath, billReply(payments(2), c.total));
        auto& bill = open();
        ASSERT_TRUE(bill.allConsumeLab->attributedText().has_value());
        const auto& text = *bill.allConsumeLab->attributedText();
        EXPECT_EQ(text.text(), std::string("总计消费：¥") + c.number);
        ASSERT_TRUE(text.baseAttributes().paragraph.has_value());
        EXPECT_DOUBLE_EQ(text.baseAttributes().paragraph->firstLineHeadIndent, JOVToolClass::weightWithPX(68));
        // Positions count characters: "总计消费：" takes 0 to 4 and "¥" is 5, so 6 is the first digit.
        // The colour starts there and leaves the "¥" out.
        EXPECT_EQ(text.attributesAt(6).color, JOVToolClass::getColorWithHexString(JOVGameBillVC::totalColor, 1));
        EXPECT_FALSE(text.attributesAt(5).color.has_value()) << "the rest keeps the strip's colour";
        EXPECT_TRUE(bill.allConsumeLab->isEffectivelyVisible());
        stack->popViewController(false);
        ui.pump();
    }
}

TEST_F(GameBillTest, RowsShowThePaymentWithAMinusAndEveryRowButTheLastHasItsLine)
{
    // Answers by page: ten payments first, then three with another prefix and another total, so
    // rows and total show which page they came from.
    env.server().route(JOVGameBillVC::listPath, [](const platform::testing::FakeRequest& request) {
        return request.field("page") == "1" ? billReply(payments(10)) : billReply(payments(3, "第二页"), "99");
    });
    auto& bill = open();
    ASSERT_EQ(bill.dataArr.size(), 10u);
    EXPECT_EQ(row(0).game_nameLab().text(), "游戏1");
    EXPECT_EQ(row(0).pay_amountLab().text(), "-6.00");
    EXPECT_EQ(row(0).pay_wayLab().text(), "支付宝");
    EXPECT_EQ(row(0).pay_timeLab().text(), "2026-12-01 20:15");
    EXPECT_FALSE(row(0).lineView().isHidden());
    EXPECT_FALSE(row(0).emptyLab().isEffectivelyVisible());
    ui.screenshotNamed("game-bill");

    // Scrolled to the end, the last row has no line; after a load-more it gets it back.
    ASSERT_TRUE(ui.scrollTo(*bill.tableView, { 0, bill.tableView->contentSize().height - bill.tableView->frame().height() }));
    EXPECT_TRUE(row(9).lineView().isHidden());
    pullUp(*bill.tableView);
    // Ten rows and the three of page 2. Row 9 is no longer the last, so its line has to come back
    // although the row itself did not change.
    ASSERT_EQ(bill.dataArr.size(), 13u);
    EXPECT_EQ(bill.allConsumeLab->attributedText()->text(), "总计消费：¥99.00");
    EXPECT_FALSE(row(9).lineView().isHidden());
    ASSERT_TRUE(ui.scrollTo(*bill.tableView, { 0, bill.tableView->contentSize().height - bill.tableView->frame().height() }));
    EXPECT_TRUE(row(12).lineView().isHidden());
    // The index of the last row is 12, but its name ends in 3 because the second page counts from
    // 1 again.
    EXPECT_EQ(row(12).game_nameLab().text(), "第二页3");
}

TEST_F(GameBillTest, AnEmptyLoadMoreKeepsTheRowsAndSetsTheTotalAPullDownToNothingEmptiesAll)
{
    env.server().route(JOVGameBillVC::listPath, billReply(payments(10)));
    auto& bill = open();
    // Changed after the first page has loaded, so the pull up finds an empty page 2. The rows
    // stay, yet the total of that reply is applied.
    env.server().route(JOVGameBillVC::listPath, billReply(nlohmann::json::array(), "128"));
    pullUp(*bill.tableView);
    EXPECT_EQ(bill.dataArr.size(), 10u);
    EXPECT_EQ(bill.allConsumeLab->attributedText()->text(), "总计消费：¥128.00");
    EXPECT_FALSE(bill.allConsumeLab->isHidden());

    // The same empty reply now answers page 1, which replaces the rows instead of adding to them:
    // the bill is empty and the strip is hidden, whatever total came along.
    pullDown(*bill.tableView);
    EXPECT_TRUE(bill.dataArr.empty());
    EXPECT_TRUE(bill.allConsumeLab->isHidden());
    EXPECT_TRUE(row(0).emptyLab().isEffectivelyVisible());

    // A later page with payments shows the strip again.
    env.server().route(JOVGameBillVC::listPath, billReply(payments(1), "6"));
    // The strip and the row's parts were hidden by the empty bill, so they must be shown again
    // explicitly when payments come back.
    pullDown(*bill.tableView);
    EXPECT_FALSE(bill.allConsumeLab->isHidden());
    EXPECT_FALSE(row(0).emptyLab().isEffectivelyVisible());
    EXPECT_FALSE(row(0).game_nameLab().isHidden());
}
