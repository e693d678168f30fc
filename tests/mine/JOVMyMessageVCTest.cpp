/*
 * Drives the message list from its request to the taps on its rows, against a fake server and a
 * simulated window. The fixture stores a token and routes the list and user-record replies first.
 * Then open() pushes a new screen and pumps, so the list is filled when it returns, unless replies
 * are held. A test that wants other data must route the same path again before open(). Tests of
 * late or repeated replies hold them and release them by hand, and navigation is judged by the
 * controllers left on the stack.
 */
#include "foundation/ui/JOVToolClass.h"
#include "game/JOVGameDetailVC.h"
#include "mine/JOVMyMessageVC.h"
#include "mine/JOVMyMsgCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/mine/MineScreenTest.h"
#include "web/JOVWkWebViewVC.h"

using namespace platform::ui;
using namespace mine_test;
using platform::testing::FakeReply;

namespace {

// A null gameId leaves the key out of the message, while an empty text is stored as an empty
// game_id. The jump event is passed as JSON so that a test can send it as text, number or null.
nlohmann::json message(const char* title, const char* content, const char* readStatus, nlohmann::json jumpEvent,
    nlohmann::json gameId = nullptr)
{
    nlohmann::json made = { { "title", title }, { "content", content }, { "create_time", "2024-06-18 10:30" },
        { "read_status", readStatus }, { "jump_event", std::move(jumpEvent) } };
    if (!gameId.is_null())
        made["game_id"] = std::move(gameId);
    return made;
}

// Tests address these by row, so the order matters: row 0 is unread and leads to coupons, row 1 is
// unread and leads to game 701, rows 2 and 3 lead nowhere. Row 1 sends its jump event as a number,
// and row 3 has a status that is neither "0" nor "1".
const nlohmann::json fourMessages = nlohmann::json::array({
    message("代金券到账", "新人代金券已发放", "0", "1"),
    message("新游上线", "剑侠风云新版本", "0", 2, "701"),
    message("实名认证通知", "请尽快完成实名认证", "1", "0"),
    message("维护公告", "周四凌晨维护", "x", nullptr),
});

Color blue()
{
    return JOVToolClass::getColorWithHexString("#2089FE", 1);
}

class MyMessageVCTest : public MineScreenTest {
protected:
    MyMessageVCTest()
    {
        JOVLoginInfoTools::saveUserInfomationToken({ { "token", "tk-1" } });
        env.server().route(JOVMyMessageVC::listPath, FakeReply::json(reply(200, fourMessages)));
        env.server().route("user/userinfo", FakeReply::json(reply(200, { { "tip_count", 0 } })));
        // A plain controller lies at the root, so popping the message screen leaves a stack of
        // one.
        stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(stack);
    }

    // The returned reference is kept alive by `screen`. A further open() replaces that pointer, so
    // an earlier reference must not be used after it.
    JOVMyMessageVC& open()
    {
        screen = std::make_shared<JOVMyMessageVC>();
        stack->pushViewController(screen, false);
        ui.pump();
        return *screen;
    }

    std::vector<JOVMyMsgCell*> cells() { return ui.findAll<JOVMyMsgCell>(screen->tableView.get()); }

    // False when the row has no cell or the tap is not taken, so a test that expects no effect can
    // still assert that the tap arrived.
    bool tapRow(int row)
    {
        auto* cell = screen->tableView->cellForRowAt({ 0, row });
        return cell && ui.tap(*cell);
    }

    std::shared_ptr<JOVMyMessageVC> screen;
};

} // namespace

TEST_F(MyMessageVCTest, OpensWithTheListAndARefreshOfTheUserRecordAndShowsEachMessageAsACard)
{
    auto& page = open();
    EXPECT_NE(ui.findText("消息中心"), nullptr);
    ASSERT_EQ(requestsTo(JOVMyMessageVC::listPath), 1u);
    // The path is asked for the list without tip_game_id, the field that the game lookup sends.
    EXPECT_EQ(env.server().lastRequestTo(JOVMyMessageVC::listPath)->fieldMap().count("tip_game_id"), 0u);
    EXPECT_EQ(requestsTo("user/userinfo"), 1u);
    // The reply carries the number 0, and the stored record gives it back as text.
    EXPECT_EQ(JOVLoginInfoTools::getUserInformation()->tip_count, Text("0"));

    ASSERT_EQ(page.dataMutArr.size(), 4u);
    EXPECT_EQ(page.tableView->rowCount(0), 4);
    EXPECT_DOUBLE_EQ(page.tableView->rectForRow({ 0, 0 }).height(), JOVToolClass::heightWithPX(250));
    ASSERT_EQ(cells().size(), 4u);
    EXPECT_NE(ui.findText("代金券到账"), nullptr);
    EXPECT_NE(ui.findText("2024-06-18 10:30"), nullptr);
    EXPECT_EQ(ui.findText(JOVMyMsgCell::emptyText), nullptr);
    ui.screenshotNamed("message-centre");
}

TEST_F(MyMessageVCTest, UnreadMessagesShowTheDotBesideABlueTitleReadOnesCoverItWithAGreyOne)
{
    open();
    struct Case {
        int row;
        bool unread;
    };
    // Row 3 has the status "x" and counts as read, so an unknown status does not raise the dot.
    for (const auto& c : { Case { 0, true }, Case { 1, true }, Case { 2, false }, Case { 3, false } }) {
        auto* cell = dynamic_cast<JOVMyMsgCell*>(screen->tableView->cellForRowAt({ 0, c.row }));
        ASSERT_NE(cell, nullptr);
        auto& title = cell->titelLab();
        EXPECT_EQ(title.textColor(), JOVToolClass::getColorWithHexString(c.unread ? "#2089FE" : "#666666", 1)) << c.row;
        EXPECT_DOUBLE_EQ(title.frame().x(), JOVToolClass::weightWithPX(c.unread ? 78 : 35)) << c.row;
        // The opaque title lies over the dot: a finger, like an eye, meets the title there.
        const Rect dot = cell->pointView().frameInWindow();
        // Window coordinates make the two frames comparable whatever views they sit in.
        const bool covered = title.frameInWindow().intersects(dot);
        EXPECT_EQ(covered, !c.unread) << c.row;
    }
}

TEST_F(MyMessageVCTest, AMessageThatLeadsSomewhereEndsWithItsBlueSuffix)
{
    open();
    const std::pair<int, std::string> bodies[] = {
        { 0, "新人代金券已发放  点击查看>" },
        { 1, "剑侠风云新版本  去体验>" },
        { 2, "请尽快完成实名认证" },
        { 3, "周四凌晨维护" },
    };
    for (const auto& [row, body] : bodies) {
        auto* cell = dynamic_cast<JOVMyMsgCell*>(screen->tableView->cellForRowAt({ 0, row }));
        ASSERT_NE(cell, nullptr);
        auto& label = cell->contentLab();
        EXPECT_EQ(label.text(), body) << row;
        const auto& styled = label.attributedText();
        // Rows 0 and 1 have a suffix and therefore styled text; the other two must stay plain.
        ASSERT_EQ(styled.has_value(), row < 2) << row;
        if (styled) {
            EXPECT_FALSE(styled->attributesAt(0).color.has_value()) << row;
            EXPECT_EQ(styled->attributesAt(styled->length() - 1).color, blue()) << row;
            // The two blanks before the suffix stay in the label's colour.
            EXPECT_FALSE(styled->attributesAt(styled->length() - (row == 0 ? 6 : 5)).color.has_value()) << row;
        }
    }
}

TEST_F(MyMessageVCTest, EveryReplyRebuildsTheListAFailureToastsAndLeavesTheEmptyRow)
{
    struct Case {
        const char* name;
        FakeReply answer;
        const char* toast;
        std::size_t rows;
    };
    // A failed reply shows the server's message, or a default text when there is none. A reply
    // with code 200 whose data is no array counts as an empty list without a toast. An element
    // that is no object still takes up a row, so the last case has two.
    const Case cases[] = {
        { "refused", FakeReply::json(reply(0, {}, "请先登录")), "请先登录", 0 },
        { "no message", FakeReply::json({ { "code", 500 } }), JOVBaseTipsView::defaultTitle, 0 },
        { "transport", FakeReply::transportFailure(), "盒子开小差啦", 0 },
        { "data an object", FakeReply::json(reply(200, { { "list", fourMessages } })), "", 0 },
        { "data a text", FakeReply::json(reply(200, "none")), "", 0 },
        { "an element that is no object", FakeReply::json(reply(200, { "x", message("a", "b", "1", "0") })), "", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.server().route(JOVMyMessageVC::listPath, c.answer);
        auto& page = open();
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(page.dataMutArr.size(), c.rows);
        EXPECT_EQ(ui.findText(JOVMyMsgCell::emptyText) != nullptr, c.rows == 0);
        // Each case needs a screen of its own. Advancing the clock lets this toast go, as the
        // cases after the transport failure expect an empty one.
        stack->popToRootViewController(false);
        ui.advance(1.5);
    }
    // The card of a non-object is an empty one.
    env.server().route(JOVMyMessageVC::listPath, FakeReply::json(reply(200, { 7, message("a", "b", "1", "0") })));
    auto& page = open();
    EXPECT_EQ(page.dataMutArr.front(), JOVMyMessageModel {});
    auto* first = dynamic_cast<JOVMyMsgCell*>(page.tableView->cellForRowAt({ 0, 0 }));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->baseView().isVisibleItself());
    EXPECT_EQ(first->titelLab().text(), "");
}

TEST_F(MyMessageVCTest, TheEmptyListIsOneRowAsTallAsTheTableWhoseTapDoesNothing)
{
    env.server().route(JOVMyMessageVC::listPath, FakeReply::json(reply(200, nlohmann::json::array())));
    // Must come before open(), whose pump would otherwise deliver the list at once.
    env.server().setHoldsReplies(true);
    auto& page = open();
    // Until the reply, the empty row.
    EXPECT_NE(ui.findText(JOVMyMsgCell::emptyText), nullptr);
    env.server().setHoldsReplies(false);
    // A delivered reply leaves the queue, so index 0 is the next one each time. The user record is
    // held along with the list.
    while (env.server().heldReplyCount() > 0)
        env.server().deliverHeldReply(0);
    ui.pump();

    // The model is empty but the table still has one row, which carries the empty text and fills
    // the table's height.
    ASSERT_EQ(page.tableView->rowCount(0), 1);
    EXPECT_DOUBLE_EQ(page.tableView->rectForRow({ 0, 0 }).height(), page.tableView->frame().height());
    auto* empty = ui.findText(JOVMyMsgCell::emptyText);
    ASSERT_NE(empty, nullptr);
    EXPECT_DOUBLE_EQ(empty->frameInWindow().y() - page.tableView->frameInWindow().y(), JOVToolClass::heightWithPX(450));
    env.server().clearRequests();
    ASSERT_TRUE(tapRow(0));
    ui.advance(1);
    EXPECT_EQ(stack->topViewController(), screen.get());
    EXPECT_TRUE(env.server().requests().empty());
    ui.screenshotNamed("message-centre-empty");
}

TEST_F(MyMessageVCTest, ACouponMessageOpensTheCouponsPageOfItsOwnType)
{
    open();
    ASSERT_TRUE(tapRow(0));
    ui.advance(1);
    auto* page = top<JOVWkWebViewVC>();
    ASSERT_NE(page, nullptr);
    // This type differs from WkWebViewType::coupon, which the coupon entry of the mine tab opens.
    EXPECT_EQ(page->wkWebViewType(), WkWebViewType::couponMessage);
    EXPECT_EQ(page->titleStr(), "代金券");
    EXPECT_FALSE(screen->tableView->indexPathForSelectedRow().has_value());

    // Coming back shows the same list without asking again.
    stack->popViewController(false);
    ui.pump();
    // The one request is the one made on opening.
    EXPECT_EQ(requestsTo(JOVMyMessageVC::listPath), 1u);
    EXPECT_EQ(screen->dataMutArr.size(), 4u);
}

TEST_F(MyMessageVCTest, AGameMessageAsksForTheGameOfItsOldIdAndOpensTheOneTheServerNames)
{
    open();
    struct Case {
        const char* name;
        FakeReply answer;
        std::optional<std::string> opened;
    };
    // A number is turned into text, so 2046 opens "2046". A refused reply opens nothing even
    // though its data holds a usable id.
    const Case cases[] = {
        { "a number", FakeReply::json(reply(200, 2046)), "2046" },
        { "a text", FakeReply::json(reply(200, "1001")), "1001" },
        { "null", FakeReply::json(reply(200, nullptr)), std::nullopt },
        { "empty", FakeReply::json(reply(200, "")), std::nullopt },
        { "missing", FakeReply::json({ { "code", 200 }, { "msg", "成功" } }), std::nullopt },
        { "refused", FakeReply::json(reply(0, 1001, "游戏不存在")), std::nullopt },
        { "transport", FakeReply::transportFailure(), std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.server().clearRequests();
        env.server().route(JOVMyMessageVC::versionGamePath, c.answer);
        ASSERT_TRUE(tapRow(1));
        ui.pump();
        ASSERT_EQ(requestsTo(JOVMyMessageVC::versionGamePath), 1u);
        // The id sent is the message's own 701, while the page opens with the id from the reply.
        EXPECT_EQ(env.server().lastRequestTo(JOVMyMessageVC::versionGamePath)->field("tip_game_id"), "701");
        auto* detail = top<JOVGameDetailVC>();
        ASSERT_EQ(detail != nullptr, c.opened.has_value());
        if (detail) {
            EXPECT_EQ(detail->game_id(), *c.opened);
        } else {
            // Silent, and the user stays on the list.
            EXPECT_EQ(toast(), "");
            EXPECT_EQ(stack->topViewController(), screen.get());
        }
        // Back to the list, not to the root, because the next case taps the same screen again.
        stack->popToViewController(*screen, false);
        ui.advance(1.5);
    }
}

TEST_F(MyMessageVCTest, OtherMessagesAndAGameMessageWithoutItsGameSendNothing)
{
    // The first message has no game_id key, the second an empty one, and the last an unknown jump
    // event.
    env.server().route(JOVMyMessageVC::listPath,
        FakeReply::json(reply(200, { message("新游上线", "无游戏", "0", "2"), message("新游上线", "空游戏", "0", "2", ""),
                                       message("通知", "普通", "1", "0"), message("通知", "未知", "1", "9") })));
    open();
    env.server().clearRequests();
    for (int row = 0; row < 4; ++row) {
        ASSERT_TRUE(tapRow(row));
        ui.advance(1);
    }
    EXPECT_TRUE(env.server().requests().empty());
    EXPECT_EQ(stack->topViewController(), screen.get());
}

TEST_F(MyMessageVCTest, AGameReplyAfterTheCentreLeftItsStackOpensNothing)
{
    env.server().route(JOVMyMessageVC::versionGamePath, FakeReply::json(reply(200, 1001)));
    open();
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(tapRow(1));
    ASSERT_EQ(env.server().heldReplyCount(), 1u);
    // `screen` still owns the controller here, so the late reply meets a living screen that is off
    // the stack, not a destroyed one.
    stack->popViewController(false);
    ui.pump();
    env.server().deliverHeldReply(0);
    ui.advance(1);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(top<JOVGameDetailVC>(), nullptr);
}

TEST_F(MyMessageVCTest, QuickTapsOnAGameMessageMayOpenAPageEach)
{
    env.server().route(JOVMyMessageVC::versionGamePath, FakeReply::json(reply(200, 1001)));
    open();
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(tapRow(1));
    ASSERT_TRUE(tapRow(1));
    // The second tap sends its own request while the first is still waiting.
    ASSERT_EQ(env.server().heldReplyCount(), 2u);
    env.server().deliverHeldReply(0);
    env.server().deliverHeldReply(0);
    ui.advance(1);
    // The root, the list and two detail pages.
    EXPECT_EQ(stack->viewControllers().size(), 4u);
}
