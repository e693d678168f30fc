/*
 * Drives one game's coupon screen against a fake server and checks what the user sees and what is
 * sent. The replies for the list and claim paths are set first, because opening the screen already
 * asks for the list; a test that expects a claim to go out also logs in beforehand. Taps on a
 * row's button then lead to claims, whose effects are read from the rows, the toast and the
 * recorded requests. Where the order of answers matters, the server holds them from a chosen point
 * and the test delivers them by index. Row lookups go through the screen the fixture keeps, so it
 * has to be opened before them.
 */
#include "account/JOVLoginVC.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/DoubleTap.h"
#include "tests/wallet/WalletScreenTest.h"
#include "wallet/JOVGameCouponCell.h"
#include "wallet/JOVGameCouponVC.h"

using namespace platform::ui;
using namespace wallet_test;
using platform::testing::FakeReply;

namespace {

// Without changes this is an unclaimed coupon that has no threshold and no limited count and is
// bound to one named game. Changes replace values key by key, so a null in them leaves the key in
// place with a null value; to drop a key altogether, erase it from the result.
nlohmann::json coupon(const std::string& id, nlohmann::json changes = nlohmann::json::object())
{
    nlohmann::json made = { { "id", id }, { "coupon_name", "新手代金券" }, { "coupon_game", "剑侠风云" }, { "money", "5" },
        { "limit_money", "0" }, { "limit_num", "0" }, { "mold", "1" }, { "receive_status", "0" }, { "start_time", "2026.12.01" },
        { "end_time", "2027.01.31" }, { "game_id", "1001" }, { "limit", "1" }, { "type", "1" } };
    // A table entry written as {} arrives here as a null json, not an empty object, and update
    // throws on anything that is not an object.
    if (changes.is_object())
        made.update(changes);
    return made;
}

FakeReply couponList(nlohmann::json coupons)
{
    return FakeReply::json(reply(200, std::move(coupons)));
}

class GameCouponTest : public WalletScreenTest {
protected:
    // The game id has to be set before the push, because showing the screen sends the list request
    // with it. Callers read rows right after this returns, so the list's reply must be routed
    // before the call. A second call replaces the screen that row() looks at.
    JOVGameCouponVC& open(const std::string& gameId = "1001")
    {
        auto page = std::make_shared<JOVGameCouponVC>();
        page->setGame_id(gameId);
        screen = push(page);
        return *screen;
    }

    // Looks the cell up afresh at each call. Cells are reused, so a reference kept across a reload
    // may show another coupon afterwards.
    JOVGameCouponCell& row(int index) { return cellAt<JOVGameCouponCell>(*screen->tableView, index); }

    // Gives the coupon ids in the order their claims were sent, one entry for each request, so a
    // claim sent twice appears twice. A claim whose answer is still held counts as well.
    std::vector<std::string> claimsSent()
    {
        std::vector<std::string> ids;
        for (const auto& request : env.server().requestsTo(JOVGameCouponVC::claimPath))
            ids.push_back(request.field("coupon_id"));
        return ids;
    }

    // Shared ownership keeps the screen readable even after it has been popped.
    std::shared_ptr<JOVGameCouponVC> screen;
};

} // namespace

TEST_F(GameCouponTest, AGameWithoutCouponsShowsOneRowAsTallAsTheTable)
{
    env.server().route(JOVGameCouponVC::listPath, couponList(nlohmann::json::array()));
    auto& page = open();
    EXPECT_EQ(page.bTitleLab->text(), "代金券");
    ASSERT_NE(env.server().lastRequestTo(JOVGameCouponVC::listPath), nullptr);
    EXPECT_EQ(env.server().lastRequestTo(JOVGameCouponVC::listPath)->field("game_id"), "1001");
    // The notice takes a row of its own, so an empty list still counts one row.
    ASSERT_EQ(page.tableView->rowCount(0), 1);
    EXPECT_DOUBLE_EQ(page.tableView->rectForRow({ 0, 0 }).height(), page.tableView->frame().height());
    EXPECT_TRUE(row(0).emptyLab().isEffectivelyVisible());
    EXPECT_EQ(row(0).emptyLab().text(), "该游戏暂无代金券");
    EXPECT_TRUE(row(0).baseImgView().isHidden());
}

// Each case becomes one row of a single list, with the case name as its coupon id. The rules
// compare texts, not numbers: a limit_money of "0" means no threshold, while "0.00" is shown as a
// threshold of 0.00.
TEST_F(GameCouponTest, RowsFillByTheirRulesComparingTextsExactly)
{
    struct Case {
        const char* name;
        nlohmann::json changes;
        const char* threshold;
        const char* scope;
        // No value means the label for the remaining claims must be hidden.
        std::optional<std::string> claimsLeft;
    };
    // For the scope, mold "0" with an empty game name gives all games, mold "0" with a name gives
    // that name without title marks, and anything else, null included, gives the name inside them.
    // A null limit_num is not "0", so its label is shown, with nothing where the number would
    // stand.
    const Case cases[] = {
        { "no threshold", {}, "无门槛", "适用于《剑侠风云》", std::nullopt },
        { "a threshold", { { "limit_money", "100" } }, "满100元可用", "适用于《剑侠风云》", std::nullopt },
        { "0.00 is not 0", { { "limit_money", "0.00" } }, "满0.00元可用", "适用于《剑侠风云》", std::nullopt },
        { "all games", { { "mold", "0" }, { "coupon_game", "" } }, "无门槛", "适用于全部游戏", std::nullopt },
        { "mold 0 with a name", { { "mold", "0" } }, "无门槛", "适用于剑侠风云", std::nullopt },
        { "mold missing", nlohmann::json { { "mold", nullptr } }, "无门槛", "适用于《剑侠风云》", std::nullopt },
        { "a limited count", { { "limit_num", "3" } }, "无门槛", "适用于《剑侠风云》", "剩余3次" },
        { "count missing", { { "limit_num", nullptr } }, "无门槛", "适用于《剑侠风云》", "剩余次" },
    };
    auto list = nlohmann::json::array();
    for (const auto& c : cases)
        list.push_back(coupon(c.name, c.changes));
    env.server().route(JOVGameCouponVC::listPath, couponList(list));
    auto& page = open();
    ASSERT_EQ(page.dataArr.size(), std::size(cases));
    EXPECT_EQ(page.dataArr[0].coupon_id, Text("no threshold")) << "the id comes from the reply's \"id\"";
    for (int index = 0; index < static_cast<int>(std::size(cases)); ++index) {
        const auto& c = cases[index];
        SCOPED_TRACE(c.name);
        // Scrolls to the row's own top so that its cell is on screen before it is read.
        ASSERT_TRUE(ui.scrollTo(*page.tableView, { 0, page.tableView->rectForRow({ 0, index }).y() }));
        auto& cell = row(index);
        EXPECT_EQ(cell.leftTopLab().text(), "¥");
        EXPECT_EQ(cell.moneyLab().text(), "5");
        EXPECT_EQ(cell.coupon_nameLab().text(), "新手代金券");
        EXPECT_EQ(cell.timeLab().text(), "2026.12.01-2027.01.31");
        EXPECT_EQ(cell.limit_moneyLab().text(), c.threshold);
        EXPECT_EQ(cell.coupon_gameLab().text(), c.scope);
        // Checks both directions: hidden without an expected text, visible with one.
        EXPECT_EQ(!cell.limit_numLab().isHidden(), c.claimsLeft.has_value());
        if (c.claimsLeft) {
            EXPECT_EQ(cell.limit_numLab().text(), *c.claimsLeft);
        }
        // The tag is the row index, so a cell reused for another row needs it set again.
        EXPECT_EQ(cell.receiveBtn().tag(), index);
        EXPECT_FALSE(cell.emptyLab().isEffectivelyVisible());
    }
}

TEST_F(GameCouponTest, AClaimedCouponIsDimmedAndDeafAReusedRowTakesTapsAgain)
{
    logIn();
    env.server().route(JOVGameCouponVC::listPath, couponList({ coupon("7001", { { "receive_status", "1" } }) }));
    auto& page = open();
    auto& button = row(0).receiveBtn();
    EXPECT_EQ(button.currentTitle(), "已领取");
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.backgroundColor(), JOVToolClass::getColorWithHexString("#ffffff", 0.6));
    // The result of the tap is not asserted, since a disabled button need not take it; what counts
    // is that no claim goes out.
    ui.tap(button);
    ui.pump();
    EXPECT_TRUE(claimsSent().empty());
    ui.screenshotNamed("game-coupons-claimed");

    // The second list holds one unclaimed coupon, so the same cell has to undo all that the
    // claimed state set: title, enabled flag and the 0.6 alpha of its background.
    env.server().route(JOVGameCouponVC::listPath, couponList({ coupon("7002") }));
    page.requestForkGameCouponList();
    ui.pump();
    auto& reused = row(0).receiveBtn();
    EXPECT_EQ(&reused, &button) << "the same row, reused";
    EXPECT_EQ(reused.currentTitle(), "领取");
    EXPECT_TRUE(reused.isEnabled());
    EXPECT_EQ(reused.backgroundColor(), JOVToolClass::getColorWithHexString("#ffffff", 1));
    env.server().route(JOVGameCouponVC::claimPath, FakeReply::json(reply(200, {}, "领取成功")));
    ASSERT_TRUE(ui.tap(reused));
    ui.pump();
    // The whole history holds just 7002, which also shows that the earlier tap on 7001 sent
    // nothing late.
    EXPECT_EQ(claimsSent(), (std::vector<std::string> { "7002" }));
}

// There is no logIn() here, unlike in the other tests that tap a claim, so the tap must lead to
// the login screen.
TEST_F(GameCouponTest, WithoutALoginTheClaimOpensTheLoginAndSendsNothing)
{
    env.server().route(JOVGameCouponVC::listPath, couponList({ coupon("7001") }));
    env.server().route("user/thirdparty", FakeReply::json(reply(200, {})));
    open();
    ASSERT_TRUE(ui.tap(row(0).receiveBtn()));
    ui.pump();
    EXPECT_NE(dynamic_cast<JOVLoginVC*>(ui.topScreen()), nullptr);
    EXPECT_TRUE(claimsSent().empty());
}

TEST_F(GameCouponTest, ASuccessfulClaimToastsAndAsksTheListAgainARefusalChangesNothing)
{
    logIn();
    // Counts the list requests. The route's handler refers to this local, which therefore has to
    // outlive the requests made in the test.
    int listed = 0;
    env.server().route(JOVGameCouponVC::listPath, [&listed](const platform::testing::FakeRequest&) {
        ++listed;
        // The opening request makes listed 1, so 7001 comes back unclaimed; the reload makes it 2
        // and 7001 comes back claimed. 7002 stays unclaimed for the refusal and the lost answer
        // below.
        return couponList({ coupon("7001", { { "receive_status", listed > 1 ? "1" : "0" } }), coupon("7002") });
    });
    env.server().route(JOVGameCouponVC::claimPath, FakeReply::json(reply(200, {}, "成功")));
    auto& page = open();
    ASSERT_TRUE(ui.tap(row(0).receiveBtn()));
    ui.pump();
    EXPECT_EQ(claimsSent(), (std::vector<std::string> { "7001" }));
    // The server said "成功", so this text is the screen's own and not the reply's.
    EXPECT_EQ(toast(), "领取成功");
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(row(0).receiveBtn().currentTitle(), "已领取");
    // Lets the toast run out before the next tap.
    ui.advance(1.1);

    env.server().route(JOVGameCouponVC::claimPath, FakeReply::json(reply(0, {}, "代金券已领完")));
    ASSERT_TRUE(ui.tap(row(1).receiveBtn()));
    ui.pump();
    // For a refusal the toast shows the server's message, and the count below stays at 2 because
    // no reload follows.
    EXPECT_EQ(toast(), "代金券已领完");
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(page.dataArr.size(), 2u);
    ui.advance(1.1);

    env.server().route(JOVGameCouponVC::claimPath, FakeReply::transportFailure());
    ASSERT_TRUE(ui.tap(row(1).receiveBtn()));
    ui.pump();
    EXPECT_EQ(toast(), "盒子开小差啦");
    EXPECT_EQ(listed, 3) << "after a lost answer the list says whether the coupon is the user's";
}

// After a lost claim answer the list asked for next tells whether the coupon is the user's; until it
// is in, the coupon claims nothing more.
TEST_F(GameCouponTest, ALostClaimClaimsNothingMoreUntilTheListIsIn)
{
    logIn();
    env.server().route(JOVGameCouponVC::listPath, couponList({ coupon("7001"), coupon("7002") }));
    env.server().route(JOVGameCouponVC::claimPath, FakeReply::transportFailure());
    open();
    // Holding starts after the screen has its first list, so just the claim and the reload it
    // causes are held back.
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(row(0).receiveBtn()));
    env.server().deliverHeldReply(JOVGameCouponVC::claimPath, 0);
    ui.pump();
    ASSERT_EQ(env.server().heldReplyCount(JOVGameCouponVC::listPath), 1u);
    ui.advance(1.1);
    // The tap itself still lands on an enabled button, yet no second claim is sent while the list
    // is outstanding.
    ASSERT_TRUE(ui.tap(row(0).receiveBtn()));
    EXPECT_EQ(claimsSent(), (std::vector<std::string> { "7001" })) << "nothing more goes before the list";
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(JOVGameCouponVC::listPath, 0);
    ui.pump();
    ui.advance(1.1);
    ASSERT_TRUE(ui.tap(row(0).receiveBtn()));
    // The list still gives 7001 as unclaimed, so once it is in the same coupon may be claimed
    // again.
    EXPECT_EQ(claimsSent(), (std::vector<std::string> { "7001", "7001" }));
}

// A claim on its way holds only its own coupon: another row claims meanwhile, the same row sends
// nothing more.
TEST_F(GameCouponTest, OneCouponsClaimOnItsWayLeavesTheOtherRowsFree)
{
    logIn();
    env.server().route(JOVGameCouponVC::listPath, couponList({ coupon("7001"), coupon("7002") }));
    env.server().route(JOVGameCouponVC::claimPath, FakeReply::json(reply(200, {}, "成功")));
    open();
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(row(0).receiveBtn()));
    ASSERT_TRUE(ui.tap(row(1).receiveBtn()));
    EXPECT_EQ(claimsSent(), (std::vector<std::string> { "7001", "7002" }));
    // Both claims are still unanswered, so no success may be announced yet.
    EXPECT_EQ(toast(), "");
    ASSERT_TRUE(ui.tap(row(0).receiveBtn()));
    EXPECT_EQ(claimsSent().size(), 2u);
}

TEST_F(GameCouponTest, AClaimSendsTheCouponItsRowShowsAndOnlyTheNewestListCounts)
{
    logIn();
    env.server().route(JOVGameCouponVC::listPath, couponList({ coupon("7001"), coupon("7002") }));
    env.server().route(JOVGameCouponVC::claimPath, FakeReply::json(reply(200, {}, "成功")));
    auto& page = open();

    // The list comes back in another order: row 0 now shows 7002, and a tap there claims 7002.
    env.server().route(JOVGameCouponVC::listPath, couponList({ coupon("7002"), coupon("7001") }));
    page.requestForkGameCouponList();
    ui.pump();
    // Drops the requests recorded so far, so what is checked below comes from the tap on the
    // reordered list.
    env.server().clearRequests();
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(row(0).receiveBtn()));
    ui.pump();
    // The successful claim makes the screen ask for the list again, and that request is now held
    // as the older of the two.
    env.server().deliverHeldReply(JOVGameCouponVC::claimPath, 0);
    ui.pump();
    EXPECT_EQ(claimsSent(), (std::vector<std::string> { "7002" }));

    // Two list requests on their way (the reload after the claim and another): the older one,
    // arriving last, must not bring back the coupon unclaimed.
    env.server().route(JOVGameCouponVC::listPath, couponList({ coupon("7002", { { "receive_status", "1" } }), coupon("7001") }));
    page.requestForkGameCouponList();
    ui.pump();
    ASSERT_EQ(env.server().heldReplyCount(JOVGameCouponVC::listPath), 2u);
    // Index 1 is the newer request, the one asked for after the route began to report 7002 as
    // claimed. Delivering it first sets up the late arrival of the older one.
    env.server().deliverHeldReply(JOVGameCouponVC::listPath, 1);
    ui.pump();
    EXPECT_EQ(row(0).receiveBtn().currentTitle(), "已领取");
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(JOVGameCouponVC::listPath, 0);
    ui.pump();
    EXPECT_EQ(row(0).receiveBtn().currentTitle(), "已领取");
}

// Two separate guards are covered: an empty game id stops the list request, and a coupon without
// an id stops the claim, even for a logged-in user.
TEST_F(GameCouponTest, WithoutAGameIdNothingIsAskedAndACouponWithoutAnIdSendsNothing)
{
    logIn();
    env.server().route(JOVGameCouponVC::listPath, couponList({ coupon("7001") }));
    auto& blank = open("");
    EXPECT_TRUE(env.server().requestsTo(JOVGameCouponVC::listPath).empty());
    // The route would have given a coupon, so the notice here comes from the list never having
    // been asked for.
    EXPECT_TRUE(row(0).emptyLab().isEffectivelyVisible());
    EXPECT_TRUE(blank.dataArr.empty());
    stack->popViewController(false);
    ui.pump();

    auto noId = coupon("");
    // The key is removed, not left as an empty text, so the coupon is read from a reply that has
    // no id at all.
    noId.erase("id");
    env.server().route(JOVGameCouponVC::listPath, couponList({ noId }));
    open();
    ASSERT_TRUE(ui.tap(row(0).receiveBtn()));
    ui.pump();
    EXPECT_TRUE(claimsSent().empty());
    EXPECT_EQ(toast(), JOVBaseTipsView::defaultTitle);
}

TEST_F(GameCouponTest, AFailedListShowsNothingAndKeepsTheList)
{
    env.server().route(JOVGameCouponVC::listPath, couponList({ coupon("7001") }));
    auto& page = open();
    // The refusal carries an empty array as its data. Were that taken for a list, the coupon
    // already shown would vanish and the row count would fall to the notice alone.
    env.server().route(JOVGameCouponVC::listPath, FakeReply::json(reply(0, nlohmann::json::array(), "查询失败")));
    page.requestForkGameCouponList();
    ui.pump();
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(page.dataArr.size(), 1u);
    ui.screenshotNamed("game-coupons");
}

TEST_F(GameCouponTest, TheLargeFaceValueIsCentredOnItsLabelAndKeepsClearOfTheThreshold)
{
    // Face values of one, two and three digits (5, 20 and 100) try the label at different widths,
    // and the middle one also has a threshold text under it.
    env.server().route(JOVGameCouponVC::listPath,
        couponList({ coupon("1"), coupon("2", { { "money", "20" }, { "limit_money", "100" } }), coupon("3", { { "money", "100" } }) }));
    auto& page = open();
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(ui.scrollTo(*page.tableView, { 0, page.tableView->rectForRow({ 0, index }).y() }));
        auto& cell = row(index);
        auto& money = cell.moneyLab();
        // Its one line is taller than the label: it stands out above and below alike.
        const Rect line = money.textRect();
        EXPECT_GT(line.height(), money.bounds().height());
        EXPECT_NEAR(line.midY(), money.bounds().midY(), 0.01);
        EXPECT_EQ(money.visibleLineCount(), 1);
        // The text's rectangle is in the label's own coordinates, so the label's place in the
        // window is added before comparing it with another label.
        const double lineBottom = money.frameInWindow().y() + line.maxY();
        EXPECT_LE(lineBottom, cell.limit_moneyLab().frameInWindow().y());
    }
}

TEST_F(GameCouponTest, ADoubleTapOnAClaimSendsItOnce)
{
    logIn();
    env.server().route(JOVGameCouponVC::listPath, couponList({ coupon("7001"), coupon("7002") }));
    env.server().route(JOVGameCouponVC::claimPath, FakeReply::json(reply(200, {}, "成功")));
    open();
    // The row is looked up inside the lambda, so every tap goes to the cell shown at that moment.
    EXPECT_EQ(requestsOfADoubleTap(env, JOVGameCouponVC::claimPath, [&] { ASSERT_TRUE(ui.tap(row(0).receiveBtn())); }), 1u);
    // Names the coupon too, because the count of one alone would also hold for a claim of 7002.
    EXPECT_EQ(claimsSent(), (std::vector<std::string> { "7001" }));
    EXPECT_EQ(toast(), "领取成功");
}

// Which coupons are claimed is the login's: a log-out takes the rows away at once, without calling the
// game couponless, and the list asked again as nobody's comes; another login's own list follows it.
TEST_F(GameCouponTest, AChangeOfLoginTakesTheClaimedRowsAwayAndAsksTheListAgain)
{
    // The answer depends on the token each request carries: claimed for "tk-1", unclaimed for any
    // other, an empty one included.
    env.server().route(JOVGameCouponVC::listPath, [](const platform::testing::FakeRequest& request) {
        return couponList(nlohmann::json::array({ coupon("c1", { { "receive_status", request.field("token") == "tk-1" ? "1" : "0" } }) }));
    });
    logIn();
    auto& page = open();
    ASSERT_EQ(row(0).receiveBtn().currentTitle(), "已领取");

    // Holding the answers keeps the screen between the log-out and the new list, so the state in
    // between can be checked.
    env.server().setHoldsReplies(true);
    JOVLoginInfoTools::removeLoginInfo();
    ui.pump();
    // No rows at all, not even the notice's: a count of 1 here would mean the game is being called
    // couponless.
    EXPECT_EQ(page.tableView->rowCount(0), 0);
    EXPECT_EQ(ui.findText("已领取"), nullptr);
    EXPECT_EQ(ui.findText("该游戏暂无代金券"), nullptr);
    ASSERT_EQ(env.server().heldReplyCount(JOVGameCouponVC::listPath), 1u);
    EXPECT_EQ(env.server().lastRequestTo(JOVGameCouponVC::listPath)->field("token"), "");
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_EQ(row(0).receiveBtn().currentTitle(), "领取");

    // The same notice again changes nothing and asks nothing.
    platform::core::NotificationCenter::current().post(JOVLoginInfoTools::kJOVCenterUserInfoChange);
    ui.pump();
    // Replies are still being held, so a request caused by the repeated notice would show up in
    // this count.
    EXPECT_EQ(env.server().heldReplyCount(), 0u);
}
