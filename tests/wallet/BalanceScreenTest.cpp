/*
 * Opens the balance screen against a fake server and checks its two pages: the platform coins with
 * their recharge and withdraw buttons, and the list of coins bound to games. The fixture logs in,
 * stores a user record and sets the replies before a test opens the screen, because opening
 * already sends requests. Tests then change a route, ask again and read the views; some hold the
 * replies back to see the look before an answer or to choose the order in which answers arrive.
 */
#include "foundation/ui/JOVToolClass.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/wallet/WalletScreenTest.h"
#include "wallet/JOVBalanecVC.h"
#include "wallet/JOVBingBalanceCell.h"
#include "wallet/JOVWithdrawVC.h"
#include "web/JOVWkWebViewVC.h"

using namespace platform::ui;
using namespace wallet_test;
using platform::testing::FakeReply;

namespace {

// "1" allows a button: `recharge` goes into app_recharge_switch and `withdraw` into tx_status. The
// other values stay the same in every test.
nlohmann::json settings(const char* recharge, const char* withdraw)
{
    return { { "alipay_show", "1" }, { "weixin_show", "1" }, { "limit_money", "10" }, { "payment_fee", "2" },
        { "tx_status", withdraw }, { "app_recharge_switch", recharge } };
}

nlohmann::json boundGame(const std::string& name, const std::string& coins = "36.00")
{
    return { { "game_name", name }, { "bind_balance", coins }, { "icon", "" }, { "sdk_version", "2" } };
}

class BalanceScreenTest : public WalletScreenTest {
protected:
    BalanceScreenTest()
    {
        logIn();
        JOVLoginInfoTools::saveUserInfo({ { "balance", "12800.50" }, { "phone", "13800138000" } });
        // Gives the same balance as the stored record, so the refresh on appearance does not
        // change the figure the tests expect.
        env.server().route("user/userinfo", FakeReply::json(reply(200, { { "balance", "12800.50" }, { "phone", "13800138000" } })));
        env.server().route(JOVBalanecVC::settingsPath, FakeReply::json(reply(200, settings("1", "1"))));
        env.server().route(JOVBalanecVC::bindListPath, FakeReply::json(reply(200, nlohmann::json::array({ boundGame("剑侠风云"), boundGame("萌宠消消乐", "8") }))));
    }

    // Opens a new page on the stack and makes it the one row() reads. The index is set before the
    // push because it picks the page shown first.
    JOVBalanecVC& open(int index = 0)
    {
        auto page = std::make_shared<JOVBalanecVC>();
        page->setIndex(index);
        screen = push(page);
        return *screen;
    }

    JOVBingBalanceCell& row(int index) { return cellAt<JOVBingBalanceCell>(*screen->tableView, index); }

    // Counts all requests for the list so far. Opening and saving a user record ask for it too, so
    // tests compare with an earlier count instead of a fixed number.
    std::size_t listAsks() { return requestsTo(JOVBalanecVC::bindListPath); }

    // Shares ownership, so the reference from open() stays valid after the page is popped, until
    // the next open() replaces it.
    std::shared_ptr<JOVBalanecVC> screen;
};

} // namespace

TEST_F(BalanceScreenTest, ThePlatformCoinsShowTheStoredBalanceWithBothButtonsOnceTheSettingsAllowThem)
{
    // Held before the page opens, so its look without settings can be checked.
    env.server().setHoldsReplies(true);
    auto& page = open();
    // Before the settings come: "充值" only.
    EXPECT_TRUE(page.rechargeBtn->isEffectivelyVisible());
    EXPECT_FALSE(page.withdrawBtn->isEffectivelyVisible());
    EXPECT_FALSE(page.model().has_value());
    EXPECT_EQ(page.selectBtn->currentTitle(), "平台币");
    EXPECT_TRUE(page.ptbBaseView->isEffectivelyVisible());
    EXPECT_FALSE(page.tableView->isEffectivelyVisible());
    EXPECT_NE(ui.findText("账户平台币"), nullptr);
    EXPECT_EQ(page.balanceLab->text(), "12800.50");
    env.server().setHoldsReplies(false);
    // Each delivery takes a reply out of the queue, so the next one is at index 0 again. Holding
    // is switched off first, so that requests sent meanwhile do not join the queue.
    while (env.server().heldReplyCount() > 0)
        env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_TRUE(page.rechargeBtn->isEffectivelyVisible());
    EXPECT_TRUE(page.withdrawBtn->isEffectivelyVisible());
    ASSERT_TRUE(page.model().has_value());
    EXPECT_EQ(page.model()->payment_fee, Text("2"));
    ui.screenshotNamed("balance-platform-coins");
}

TEST_F(BalanceScreenTest, TheSettingsDecideTheFourArrangementsWithdrawAloneTakingTheRechargePlace)
{
    struct Case {
        const char* recharge;
        const char* withdraw;
        bool showsRecharge;
        bool showsWithdraw;
    };
    // The last case gives "x" for withdraw: a value other than "1" hides the button just as "0"
    // does.
    for (const auto& c : { Case { "1", "0", true, false }, Case { "0", "1", false, true }, Case { "1", "1", true, true },
             Case { "0", "x", false, false } }) {
        SCOPED_TRACE(std::string(c.recharge) + c.withdraw);
        env.server().route(JOVBalanecVC::settingsPath, FakeReply::json(reply(200, settings(c.recharge, c.withdraw))));
        auto& page = open();
        EXPECT_EQ(page.rechargeBtn->isEffectivelyVisible(), c.showsRecharge);
        EXPECT_EQ(page.withdrawBtn->isEffectivelyVisible(), c.showsWithdraw);
        if (c.showsWithdraw) {
            // The withdraw button hangs 60 px below whatever is above it: the recharge button when
            // that shows, otherwise the balance, which is where the recharge button would be.
            const double expected = c.showsRecharge ? page.rechargeBtn->frame().maxY() : page.balanceLab->frame().maxY();
            EXPECT_NEAR(page.withdrawBtn->frame().y(), expected + JOVToolClass::heightWithPX(60), 0.01);
        }
        stack->popViewController(false);
        ui.pump();
    }
    // A refused settings reply keeps the first look.
    env.server().route(JOVBalanecVC::settingsPath, FakeReply::json(reply(0, settings("0", "1"))));
    // The refused reply carries "0" and "1", the reverse of the first look, so applying it by
    // mistake would swap the two buttons.
    auto& refused = open();
    EXPECT_TRUE(refused.rechargeBtn->isEffectivelyVisible());
    EXPECT_FALSE(refused.withdrawBtn->isEffectivelyVisible());
    EXPECT_FALSE(refused.model().has_value());
}

TEST_F(BalanceScreenTest, IndexOneShowsTheBoundCoinsFirstAndTheTitlesSwitchThePages)
{
    auto& page = open(1);
    EXPECT_EQ(page.selectBtn->currentTitle(), "绑币");
    EXPECT_TRUE(page.tableView->isEffectivelyVisible());
    EXPECT_FALSE(page.ptbBaseView->isEffectivelyVisible());
    EXPECT_EQ(requestsTo(JOVBalanecVC::settingsPath), 1u);
    // Asks for the button's own flag, since its page is out of sight here and the button could not
    // count as effectively visible.
    EXPECT_FALSE(page.withdrawBtn->isHidden()) << "the settings were applied all the same";
    ASSERT_EQ(page.tableView->rowCount(0), 2);
    EXPECT_EQ(row(0).game_nameLab().text(), "剑侠风云");
    EXPECT_EQ(row(1).bind_balanceLab().text(), "8");
    EXPECT_FALSE(row(0).emptyLab().isEffectivelyVisible());
    ui.screenshotNamed("balance-bound-coins");

    const auto asked = listAsks();
    ASSERT_TRUE(ui.tap(*page.selectBtn));
    ui.pump();
    EXPECT_EQ(listAsks(), asked) << "the selected title sends nothing";

    ASSERT_TRUE(ui.tapText("平台币"));
    ui.pump();
    EXPECT_TRUE(page.ptbBaseView->isEffectivelyVisible());
    EXPECT_FALSE(page.tableView->isEffectivelyVisible());
    EXPECT_EQ(page.selectBtn->currentTitle(), "平台币");
    EXPECT_EQ(page.lineMutArr[0]->backgroundColor(), JOVToolClass::getColorWithHexString("#2089FE", 1));
    EXPECT_EQ(page.lineMutArr[1]->backgroundColor(), Color::clear());
    ASSERT_TRUE(ui.tapText("绑币"));
    ui.pump();
    // Exactly one more than before both taps, so going to the platform coins did not ask for the
    // list either.
    EXPECT_EQ(listAsks(), asked + 1);
    EXPECT_TRUE(page.tableView->isEffectivelyVisible());
}

TEST_F(BalanceScreenTest, AnEmptyOrMalformedListShowsOnlyThePlaceholderRow)
{
    auto& page = open(1);
    ASSERT_EQ(page.tableView->rowCount(0), 2);
    // An empty list, an object where a list belongs, and null: each is accepted with code 200 and
    // must end in the same single row.
    for (const auto& data : { nlohmann::json::array(), nlohmann::json { { "game_name", "x" } }, nlohmann::json() }) {
        SCOPED_TRACE(data.dump());
        env.server().route(JOVBalanecVC::bindListPath, FakeReply::json(reply(200, data)));
        page.requestForkUserBindList();
        ui.pump();
        ASSERT_EQ(page.tableView->rowCount(0), 1);
        // The placeholder uses the same cell type as a game's row, so the parts of a normal row
        // must all be hidden, the line included.
        auto& placeholder = row(0);
        EXPECT_TRUE(placeholder.emptyLab().isEffectivelyVisible());
        EXPECT_EQ(placeholder.emptyLab().text(), "~空空如也~");
        EXPECT_TRUE(placeholder.iconImgView().isHidden());
        EXPECT_TRUE(placeholder.game_nameLab().isHidden());
        EXPECT_TRUE(placeholder.bind_balanceLab().isHidden());
        EXPECT_TRUE(placeholder.lineView().isHidden());
    }
    // A refused list keeps what is shown.
    env.server().route(JOVBalanecVC::bindListPath, FakeReply::json(reply(0, nlohmann::json::array({ boundGame("新") }))));
    // The refused reply holds one game, which would replace the placeholder if its data were used.
    page.requestForkUserBindList();
    ui.pump();
    EXPECT_TRUE(row(0).emptyLab().isEffectivelyVisible());
}

TEST_F(BalanceScreenTest, ASavedUserRecordShowsItsBalanceAndAsksTheListOnlyTheNewestListCounts)
{
    auto& page = open(1);
    const auto asked = listAsks();
    // Saving the record is enough to update the open page: it shows the empty balance as it is,
    // not as zero, and asks for the list once.
    JOVLoginInfoTools::saveUserInfo({ { "balance", "" } });
    ui.pump();
    EXPECT_EQ(page.balanceLab->text(), "");
    EXPECT_EQ(listAsks(), asked + 1);

    // Two lists on their way: the older one, arriving last, does not bring back its rows.
    env.server().setHoldsReplies(true);
    env.server().route(JOVBalanecVC::bindListPath, FakeReply::json(reply(200, nlohmann::json::array({ boundGame("旧的") }))));
    page.requestForkUserBindList();
    // The route changes between the two requests so that each has its own rows.
    env.server().route(JOVBalanecVC::bindListPath, FakeReply::json(reply(200, nlohmann::json::array({ boundGame("新的") }))));
    page.requestForkUserBindList();
    ui.pump();
    env.server().setHoldsReplies(false);
    // Index 1 is the newer request. Once it is delivered, the older one is at index 0 and arrives
    // last, when its rows must be ignored.
    env.server().deliverHeldReply(JOVBalanecVC::bindListPath, 1);
    ui.pump();
    env.server().deliverHeldReply(JOVBalanecVC::bindListPath, 0);
    ui.pump();
    EXPECT_EQ(row(0).game_nameLab().text(), "新的");
}

TEST_F(BalanceScreenTest, EveryAppearanceRefreshesTheUserRecordAndTheButtonsOpenRechargeAndTheForm)
{
    auto& page = open();
    EXPECT_EQ(requestsTo("user/userinfo"), 1u);
    ASSERT_TRUE(ui.tap(*page.rechargeBtn));
    ui.advance(1);
    auto* recharge = dynamic_cast<JOVWkWebViewVC*>(ui.topScreen());
    ASSERT_NE(recharge, nullptr);
    EXPECT_EQ(recharge->wkWebViewType(), WkWebViewType::recharge);
    // Going back makes the page appear again, which sends the second request for the user record.
    stack->popViewController(false);
    ui.pump();
    EXPECT_EQ(requestsTo("user/userinfo"), 2u);

    ASSERT_TRUE(ui.tap(*page.withdrawBtn));
    ui.advance(1);
    auto* form = dynamic_cast<JOVWithdrawVC*>(ui.topScreen());
    ASSERT_NE(form, nullptr);
    // The form is given the settings this page has loaded.
    EXPECT_EQ(form->model(), page.model());
}
