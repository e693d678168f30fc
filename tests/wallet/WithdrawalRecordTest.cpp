#include "foundation/ui/JOVToolClass.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "tests/wallet/WalletScreenTest.h"
#include "wallet/JOVWithdrawalRecordCell.h"
#include "wallet/JOVWithdrawalRecordVC.h"

using namespace platform::ui;
using namespace wallet_test;
using platform::testing::FakeReply;
using platform::testing::FakeRequest;

namespace {

nlohmann::json record(const std::string& amount, const std::string& type = "支付宝")
{
    return { { "apply_amount", amount }, { "create_time", "2026-11-28 10:30" }, { "type", type }, { "status", "已打款" } };
}

// Page n of a list of `total` records numbered from 1, ten a page.
nlohmann::json recordsPage(int page, int total)
{
    auto list = nlohmann::json::array();
    for (int n = (page - 1) * 10 + 1; n <= std::min(total, page * 10); ++n)
        list.push_back(record(std::to_string(n)));
    return list;
}

Color hexColor(const char* text)
{
    return JOVToolClass::getColorWithHexString(text, 1);
}

class WithdrawalRecordTest : public WalletScreenTest {
protected:
    WithdrawalRecordTest() { logIn(); }

    // Answers every page of a list of `total` records from the page it asks.
    void serveRecords(int total, nlohmann::json totalSuccess = "300.00")
    {
        env.server().route(JOVWithdrawalRecordVC::listPath, [total, totalSuccess](const FakeRequest& request) {
            const int page = std::stoi(request.field("page"));
            return FakeReply::json(reply(200, { { "total_success", totalSuccess }, { "list", recordsPage(page, total) } }));
        });
    }

    JOVWithdrawalRecordVC& open()
    {
        screen = push(std::make_shared<JOVWithdrawalRecordVC>());
        return *screen;
    }

    std::vector<std::string> amounts() const
    {
        std::vector<std::string> shown;
        for (const auto& each : screen->dataArr)
            shown.push_back(each.apply_amount.str());
        return shown;
    }

    std::vector<std::string> pagesAsked()
    {
        std::vector<std::string> pages;
        for (const auto& request : env.server().requestsTo(JOVWithdrawalRecordVC::listPath))
            pages.push_back(request.field("page"));
        return pages;
    }

    std::shared_ptr<JOVWithdrawalRecordVC> screen;
};

std::vector<std::string> numbered(int from, int to)
{
    std::vector<std::string> texts;
    for (int n = from; n <= to; ++n)
        texts.push_back(std::to_string(n));
    return texts;
}

} // namespace

TEST_F(WithdrawalRecordTest, PagesComeTenAtATimeAndAPageBeyondTheLastAddsNothing)
{
    serveRecords(25);
    auto& page = open();
    EXPECT_EQ(page.bTitleLab->text(), "提现记录");
    const auto* first = env.server().lastRequestTo(JOVWithdrawalRecordVC::listPath);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->field("limit"), "10");
    EXPECT_EQ(first->field("page"), "1");
    EXPECT_EQ(amounts(), numbered(1, 10));
    EXPECT_TRUE(page.tableView->refreshHeader()->automaticallyChangesAlpha());

    pullUp(*page.tableView);
    EXPECT_FALSE(page.tableView->loadMoreFooter()->isRefreshing()) << "the footer closes as soon as its request is out";
    EXPECT_EQ(amounts(), numbered(1, 20));
    pullUp(*page.tableView);
    EXPECT_EQ(amounts(), numbered(1, 25));
    // No end-of-data mark: the footer stays and asks on.
    pullUp(*page.tableView);
    EXPECT_EQ(amounts(), numbered(1, 25));
    EXPECT_EQ(page.page(), 4);
    pullUp(*page.tableView);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string> { "1", "2", "3", "4", "5" }));
    EXPECT_EQ(page.tableView->rowCount(0), 25);
}

TEST_F(WithdrawalRecordTest, APullDownAfterThreePagesLeavesTheTenOfPageOne)
{
    serveRecords(30);
    auto& page = open();
    pullUp(*page.tableView);
    pullUp(*page.tableView);
    ASSERT_EQ(page.dataArr.size(), 30u);
    pullDown(*page.tableView);
    EXPECT_FALSE(page.tableView->refreshHeader()->isRefreshing());
    EXPECT_EQ(amounts(), numbered(1, 10));
    EXPECT_EQ(page.page(), 1);
    // And paging goes on from there.
    pullUp(*page.tableView);
    EXPECT_EQ(pagesAsked().back(), "2");
}

TEST_F(WithdrawalRecordTest, AFailedLoadMoreToastsChangesNothingAndTheNextPullAsksTheSamePage)
{
    serveRecords(30);
    auto& page = open();
    env.server().route(JOVWithdrawalRecordVC::listPath, FakeReply::json(reply(0, {}, "记录查询失败")));
    pullUp(*page.tableView);
    EXPECT_EQ(toast(), "记录查询失败");
    EXPECT_EQ(amounts(), numbered(1, 10));
    EXPECT_EQ(page.totalLab->text(), "总计提现：¥300.00");
    ui.advance(1.1);

    serveRecords(30);
    pullUp(*page.tableView);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string> { "1", "2", "2" }));
    EXPECT_EQ(amounts(), numbered(1, 20));
}

TEST_F(WithdrawalRecordTest, AReplyThatAPullDownSupersededIsDroppedWithItsToast)
{
    serveRecords(30);
    auto& page = open();
    env.server().setHoldsReplies(true);
    pullUp(*page.tableView);   // page 2, held
    pullDown(*page.tableView); // page 1 again, held
    ASSERT_EQ(env.server().heldReplyCount(JOVWithdrawalRecordVC::listPath), 2u);
    env.server().deliverHeldReply(JOVWithdrawalRecordVC::listPath, 1);
    ui.pump();
    env.server().deliverHeldReply(JOVWithdrawalRecordVC::listPath, 0);
    ui.pump();
    EXPECT_EQ(amounts(), numbered(1, 10)) << "the old page 2 would have been appended to the new page 1";

    // A failure of a superseded request says nothing either.
    env.server().route(JOVWithdrawalRecordVC::listPath, FakeReply::json(reply(0, {}, "记录查询失败")));
    pullUp(*page.tableView);
    pullDown(*page.tableView);
    env.server().deliverHeldReply(JOVWithdrawalRecordVC::listPath, 0);
    ui.pump();
    EXPECT_EQ(toast(), "");
}

TEST_F(WithdrawalRecordTest, WithoutRecordsOneRowAsTallAsTheTableSaysSoUnderTheServersTotal)
{
    env.server().route(JOVWithdrawalRecordVC::listPath, FakeReply::json(reply(0, {}, "记录查询失败")));
    env.server().setHoldsReplies(true);
    auto& page = open();
    EXPECT_EQ(page.totalLab->text(), "提现金额");
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_EQ(page.totalLab->text(), "提现金额") << "a failed reply leaves the strip";
    ui.advance(1.1);

    env.server().route(JOVWithdrawalRecordVC::listPath, FakeReply::json(reply(200, { { "total_success", "88.00" }, { "list", nlohmann::json::array() } })));
    pullDown(*page.tableView);
    EXPECT_EQ(page.totalLab->text(), "总计提现：¥88.00");
    ASSERT_EQ(page.tableView->rowCount(0), 1);
    EXPECT_GT(page.tableView->frame().height(), 0);
    EXPECT_DOUBLE_EQ(page.tableView->rectForRow({ 0, 0 }).height(), page.tableView->frame().height());
    auto& cell = cellAt<JOVWithdrawalRecordCell>(*page.tableView, 0);
    EXPECT_TRUE(cell.emptyLab().isEffectivelyVisible());
    EXPECT_EQ(cell.emptyLab().text(), "~暂无提现记录~");
    EXPECT_TRUE(cell.priceLab().isHidden());
    EXPECT_TRUE(cell.lineView().isHidden());
    ui.screenshotNamed("withdrawal-records-empty");
}

TEST_F(WithdrawalRecordTest, TheTotalAndTheListTakeWhateverTheReplyHolds)
{
    struct Case {
        const char* name;
        nlohmann::json data;
        const char* total;
        std::size_t rows;
    };
    const Case cases[] = {
        { "total missing", { { "list", recordsPage(1, 3) } }, "总计提现：¥", 3 },
        { "total null", { { "total_success", nullptr }, { "list", recordsPage(1, 3) } }, "总计提现：¥", 3 },
        { "total a number", { { "total_success", 12.5 }, { "list", recordsPage(1, 3) } }, "总计提现：¥12.5", 3 },
        { "list missing", { { "total_success", "9" } }, "总计提现：¥9", 0 },
        { "list null", { { "total_success", "9" }, { "list", nullptr } }, "总计提现：¥9", 0 },
        { "list an object", { { "total_success", "9" }, { "list", record("5") } }, "总计提现：¥9", 0 },
        { "data an array", nlohmann::json::array({ record("5") }), "总计提现：¥", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.server().route(JOVWithdrawalRecordVC::listPath, FakeReply::json(reply(200, c.data)));
        auto& page = open();
        EXPECT_EQ(page.totalLab->text(), c.total);
        EXPECT_EQ(page.dataArr.size(), c.rows);
        if (c.rows == 0) {
            EXPECT_TRUE(cellAt<JOVWithdrawalRecordCell>(*page.tableView, 0).emptyLab().isEffectivelyVisible());
        }
        stack->popViewController(false);
        ui.pump();
    }
}

TEST_F(WithdrawalRecordTest, AWeChatPayoutShowsItsAmountInGreenAlsoInAReusedRow)
{
    const auto listOf = [](const char* first, const char* second, const char* third) {
        return FakeReply::json(reply(200, { { "total_success", "0" },
            { "list", nlohmann::json::array({ record("100.00", first), record("50.00", second), record("20.00", third) }) } }));
    };
    env.server().route(JOVWithdrawalRecordVC::listPath, listOf("微信", "支付宝", "提现到微信零钱"));
    auto& page = open();
    const Color green = hexColor("#4CBA3B");
    const Color blue = hexColor("#2089FE");
    auto& first = cellAt<JOVWithdrawalRecordCell>(*page.tableView, 0);
    EXPECT_EQ(first.priceLab().text(), "¥100.00");
    EXPECT_EQ(first.timeLab().text(), "2026-11-28 10:30");
    EXPECT_EQ(first.typeLab().text(), "微信");
    EXPECT_FALSE(first.lineView().isHidden());
    EXPECT_FALSE(first.emptyLab().isEffectivelyVisible());
    EXPECT_EQ(first.priceLab().textColor(), green);
    EXPECT_EQ(cellAt<JOVWithdrawalRecordCell>(*page.tableView, 1).priceLab().textColor(), blue);
    EXPECT_EQ(cellAt<JOVWithdrawalRecordCell>(*page.tableView, 2).priceLab().textColor(), green);

    env.server().route(JOVWithdrawalRecordVC::listPath, listOf("支付宝", "微信", "银行卡"));
    pullDown(*page.tableView);
    EXPECT_EQ(cellAt<JOVWithdrawalRecordCell>(*page.tableView, 0).priceLab().textColor(), blue);
    EXPECT_EQ(cellAt<JOVWithdrawalRecordCell>(*page.tableView, 1).priceLab().textColor(), green);
    EXPECT_EQ(cellAt<JOVWithdrawalRecordCell>(*page.tableView, 2).priceLab().textColor(), blue);

    // A tap only deselects.
    ASSERT_TRUE(ui.tap(cellAt<JOVWithdrawalRecordCell>(*page.tableView, 0)));
    ui.pump();
    EXPECT_EQ(ui.topScreen(), screen.get());
    EXPECT_FALSE(page.tableView->indexPathForSelectedRow().has_value());
    ui.screenshotNamed("withdrawal-records");
}

TEST_F(WithdrawalRecordTest, AFailedFirstPageToastsItsMessageOrTheFallbacks)
{
    struct Case {
        FakeReply reply;
        const char* toast;
    };
    const Case cases[] = {
        { FakeReply::json(reply(0, {}, "请先登录")), "请先登录" },
        { FakeReply::json({ { "code", 0 } }), JOVBaseTipsView::defaultTitle },
        { FakeReply::transportFailure(), "盒子开小差啦" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        env.server().route(JOVWithdrawalRecordVC::listPath, c.reply);
        auto& page = open();
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(page.totalLab->text(), "提现金额");
        EXPECT_TRUE(page.dataArr.empty());
        ui.advance(1.1);
        stack->popViewController(false);
        ui.pump();
    }
}
