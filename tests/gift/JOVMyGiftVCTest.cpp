/*
 * Drives the my-gifts screen by simulated taps and pulls against a fake server, and checks visible
 * texts, toasts, the pasteboard and the requests that were sent. The fixture logs in and routes
 * default replies; a test swaps a route by setting the same path again, then opens the screen, and
 * the page helpers work from there. Page 0 lists claimed gifts and page 1 expired ones, and both
 * ask "user/gift", so an opened screen has made two requests and later counts build on that. Held
 * replies let a test act while an answer is still on its way.
 */
#include "foundation/store/JOVLoginInfoTools.h"
#include "gift/JOVMyGiftListsCell.h"
#include "gift/JOVMyGiftListsView.h"
#include "gift/JOVMyGiftVC.h"
#include "platform/core/Pasteboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/gift/GiftScreenTest.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using namespace gift_test;
using platform::core::Pasteboard;
using platform::graphics::Font;
using platform::testing::FakeReply;
using ::testing::Contains;
using ::testing::Not;

namespace {

// A row shows game and gift name joined, as in "剑侠风云新手礼包". The game "剑侠风云" is in both lists with
// different gifts, so a check has to use the joined text to tell the pages apart.
const nlohmann::json claimed = nlohmann::json::array(
    { gift("7001", "剑侠风云", "新手礼包", "JXFY-2APV-8CSC"), gift("7002", "三国霸业", "新手礼包", "SGBY-K7QM-2XWD") });
// Order matters to the deletion tests: row 0 is 7101 and row 1 is 7102. Several of them reply with
// expired[0] alone to stand for a server that has dropped 7102.
const nlohmann::json expired
    = nlohmann::json::array({ gift("7101", "萌宠消消乐", "周年庆礼包", "MCZN-1"), gift("7102", "剑侠风云", "新春礼包", "JXXC-2") });

class MyGiftVCTest : public GiftScreenTest {
protected:
    // The screen's openers check the login first.
    MyGiftVCTest()
    {
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk1" }, { "user_id", "10001" }, { "account", "wanjia2024" } });
        ui.pump();
        // Defaults for both endpoints. A test that needs another first load has to route
        // "user/gift" again before open(), since opening already sends the requests.
        env.server().route("user/gift", FakeReply::json(userGifts(claimed, expired)));
        env.server().route("gift/deleteGift", FakeReply::json(reply(200, {}, "删除成功")));
    }

    // Pushes without animation and pumps, so the two opening replies are in on return unless the
    // server holds them. The page helpers read the member set here and need this call first.
    JOVMyGiftVC& open()
    {
        screen = std::make_shared<JOVMyGiftVC>();
        firstTab->pushViewController(screen, false);
        ui.pump();
        return *screen;
    }

    // Index 0 is the claimed page, 1 the expired one; at() throws for another index.
    JOVMyGiftListsView& page(int index) { return *screen->pages().at(static_cast<std::size_t>(index)); }
    // Reads one page's subtree, so the page that is scrolled out of sight can be checked too.
    std::vector<std::string> texts(int index) { return ui.visibleTexts(&page(index)); }

    // The ASSERT_ macros return from the function they stand in, so helpers that use them must be
    // void, and a failure here ends the helper rather than the test body.
    void showExpiredPage() { ASSERT_TRUE(ui.tapText("已过期")); }

    // A pull on the page's list far enough to refresh it, its title tapped first to bring it in sight.
    void pullDown(int index)
    {
        ASSERT_TRUE(ui.tap(*screen->titleButtons().at(static_cast<std::size_t>(index))));
        ASSERT_TRUE(ui.drag(*page(index).tableView, 0, 120));
    }

    // The row's button with that title on the page.
    Button& rowButton(int index, int row, const std::string& title)
    {
        // The index pair is section, then row. Any title other than "复制" picks the delete button.
        auto* cell = dynamic_cast<JOVMyGiftListsCell*>(page(index).tableView->cellForRowAt({ 0, row }));
        EXPECT_NE(cell, nullptr);
        return title == "复制" ? cell->copyyBtn() : cell->deleteBtn();
    }

    std::vector<std::string> deletedIds()
    {
        // Lists the "gift_id" field of the deletions in the order the server got them, from the
        // start of the test. Clear-all shows up as "all" instead of a number.
        std::vector<std::string> ids;
        for (const auto& request : env.server().requestsTo("gift/deleteGift"))
            ids.push_back(request.field("gift_id"));
        return ids;
    }

    // Null until open(). Holding it here keeps the pages valid for the helpers through the whole
    // test.
    std::shared_ptr<JOVMyGiftVC> screen;
};

} // namespace

TEST_F(MyGiftVCTest, OpensWithOneRequestPerPageEachShowingItsOwnListUnderTheSelectedTitle)
{
    auto& gifts = open();
    EXPECT_EQ(requestsTo("user/gift"), 2u);
    // The requests are identical: the server answers both with the two lists together, and each
    // page picks its own from the reply.
    EXPECT_TRUE(env.server().requestsTo("user/gift")[0].fieldMap() == env.server().requestsTo("user/gift")[1].fieldMap());
    EXPECT_EQ(gifts.bTitleLab->text(), "") << "the title buttons take the title's place";

    EXPECT_THAT(texts(0), Contains("剑侠风云新手礼包"));
    EXPECT_THAT(texts(0), Contains("三国霸业新手礼包"));
    EXPECT_THAT(texts(0), Contains("有效期：2024-01-01至2030-12-31"));
    EXPECT_THAT(texts(0), Contains("激活码：JXFY-2APV-8CSC"));
    EXPECT_THAT(texts(0), Not(Contains("萌宠消消乐周年庆礼包")));
    // The row kinds differ by page: a claimed row offers its code and "复制", an expired one offers
    // "删除" and hides its code.
    EXPECT_THAT(texts(0), Not(Contains("删除")));
    EXPECT_THAT(texts(1), Contains("萌宠消消乐周年庆礼包"));
    EXPECT_THAT(texts(1), Not(Contains("剑侠风云新手礼包")));
    EXPECT_THAT(texts(1), Not(Contains("激活码：MCZN-1")));
    EXPECT_THAT(texts(1), Not(Contains("复制")));
    EXPECT_EQ(ui.findAllText("删除", &page(1)).size(), 2u);
    EXPECT_FALSE(page(1).deleteBtn->isHidden());
    // The claimed page has no clear-all button at all, so the pointer is null; the expired page
    // has one and hides it when its list is empty. Code that touches deleteBtn must tell the two
    // apart.
    EXPECT_EQ(page(0).deleteBtn, nullptr);

    const auto& titles = gifts.titleButtons();
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0]->currentTitle(), "已领取");
    EXPECT_EQ(titles[1]->currentTitle(), "已过期");
    EXPECT_EQ(gifts.selectBtn, titles[0]);
    EXPECT_EQ(titles[0]->currentTitleColor(), JOVToolClass::getColorWithHexString("#2089FE", 1));
    EXPECT_EQ(titles[1]->currentTitleColor(), JOVToolClass::getColorWithHexString("#999999", 1));
    EXPECT_EQ(titles[0]->titleFont(), Font::named("Helvetica-Bold", JOVToolClass::sizeWithPX(48)));
    EXPECT_EQ(gifts.lineMutArr[0]->backgroundColor(), JOVToolClass::getColorWithHexString("#2089FE", 1));
    EXPECT_EQ(gifts.lineMutArr[1]->backgroundColor(), Color::clear());
    // Side by side, centred in the bar, each underline a little wider than its title.
    EXPECT_NEAR(titles[0]->frame().x() + titles[1]->frame().maxX(), ui.window().bounds().width(), 0.01);
    EXPECT_NEAR(gifts.lineMutArr[0]->frame().midX(), titles[0]->frame().midX(), 0.01);
    EXPECT_GT(gifts.lineMutArr[0]->frame().width(), titles[0]->sizeThatFits({}).width);
    // With swiping off, pages turn through the titles, so the selected title and the page in sight
    // cannot drift apart by a drag.
    EXPECT_FALSE(gifts.scrollView->isScrollEnabled());
    ui.screenshotNamed("my-gifts-received");
}

TEST_F(MyGiftVCTest, ExpiredTappedTwiceMovesThePageOnceAndTheClaimedTitleBringsItBack)
{
    auto& gifts = open();
    const double width = ui.window().bounds().width();
    showExpiredPage();
    // The pages lie side by side, each one window wide, so an offset of one width means page 1 and
    // 0 means page 0.
    EXPECT_EQ(gifts.scrollView->contentOffset().x, width);
    EXPECT_EQ(gifts.selectBtn, gifts.titleButtons()[1]);
    EXPECT_TRUE(gifts.titleButtons()[1]->isSelected());
    EXPECT_FALSE(gifts.titleButtons()[0]->isSelected());
    EXPECT_EQ(gifts.titleButtons()[0]->titleFont(), Font::named("PingFang-SC-Regular", JOVToolClass::sizeWithPX(48)));
    EXPECT_EQ(gifts.titleButtons()[1]->titleFont(), Font::named("Helvetica-Bold", JOVToolClass::sizeWithPX(48)));
    EXPECT_EQ(gifts.lineMutArr[0]->backgroundColor(), Color::clear());
    EXPECT_EQ(gifts.lineMutArr[1]->backgroundColor(), JOVToolClass::getColorWithHexString("#2089FE", 1));
    ui.screenshotNamed("my-gifts-expired");

    // The selected title again changes nothing, not even a page moved meanwhile.
    gifts.scrollView->setContentOffset({ 0, 0 });
    showExpiredPage();
    // The offset was put back to 0 by hand; had the repeated tap scrolled again, it would read one
    // width here.
    EXPECT_EQ(gifts.scrollView->contentOffset().x, 0);

    ASSERT_TRUE(ui.tapText("已领取"));
    EXPECT_EQ(gifts.selectBtn, gifts.titleButtons()[0]);
    EXPECT_EQ(gifts.scrollView->contentOffset().x, 0);
    EXPECT_EQ(requestsTo("user/gift"), 2u) << "turning the page loads nothing";
}

TEST_F(MyGiftVCTest, AnEmptyExpiredListShowsTheEmptyRowWithoutClearAll)
{
    env.server().route("user/gift", FakeReply::json(userGifts(claimed, nlohmann::json::array())));
    open();
    showExpiredPage();
    // Comparing the whole list of texts, rather than looking for one, also shows that neither a
    // leftover row nor the clear-all title is visible.
    EXPECT_EQ(texts(1), std::vector<std::string> { "~空空如也~" });
    EXPECT_TRUE(page(1).deleteBtn->isHidden());
    EXPECT_THAT(texts(0), Contains("复制"));
    EXPECT_THAT(texts(0), Not(Contains("~空空如也~")));
    ui.screenshotNamed("my-gifts-expired-empty");
}

// A reply with code 200 counts as a success even if its data cannot be read as lists, and the page
// then shows nothing rather than its old rows. A failed load, by contrast, keeps them.
TEST_F(MyGiftVCTest, ASuccessWhoseDataOrListIsOfTheWrongKindEmptiesThePage)
{
    open();
    // Three shapes: data that is an array, data that is a string, and an object whose "received"
    // is a string and whose "overdue" is an object instead of an array.
    for (const auto& body : { reply(200, nlohmann::json::array({ claimed })), reply(200, "text"),
             reply(200, { { "received", "not a list" }, { "overdue", { { "id", "7101" } } } }) }) {
        SCOPED_TRACE(body.dump());
        // Both pages are filled again before each bad body. Otherwise the second case would start
        // from the pages the first one emptied, and would pass without proving anything.
        env.server().route("user/gift", FakeReply::json(userGifts(claimed, expired)));
        pullDown(0);
        pullDown(1);
        ASSERT_EQ(page(1).dataArr.size(), 2u);

        env.server().route("user/gift", FakeReply::json(body));
        pullDown(0);
        pullDown(1);
        EXPECT_EQ(texts(0), std::vector<std::string> { "~空空如也~" });
        EXPECT_EQ(texts(1), std::vector<std::string> { "~空空如也~" });
        EXPECT_TRUE(page(1).deleteBtn->isHidden());
    }
}

TEST_F(MyGiftVCTest, AFailedLoadSaysWhyAndKeepsTheRowsAndClearAllAsTheyWere)
{
    open();
    // The toast is the server's own message if it sent one; a null message or a body that is not
    // JSON falls back to the default title, and a transport failure has a text of its own.
    const struct {
        FakeReply answer;
        const char* toast;
    } failures[] = {
        { FakeReply::json(reply(0, {}, "服务器繁忙")), "服务器繁忙" },
        { FakeReply::json({ { "code", 500 }, { "msg", nullptr } }), JOVBaseTipsView::defaultTitle },
        { FakeReply::transportFailure(), "盒子开小差啦" },
        { FakeReply::text("<html>"), JOVBaseTipsView::defaultTitle },
    };
    for (const auto& [answer, message] : failures) {
        SCOPED_TRACE(message);
        env.server().route("user/gift", answer);
        pullDown(1);
        EXPECT_EQ(toast(), message);
        EXPECT_EQ(page(1).dataArr.size(), 2u);
        EXPECT_THAT(texts(1), Contains("萌宠消消乐周年庆礼包"));
        EXPECT_FALSE(page(1).deleteBtn->isHidden());
        // Lets the toast run out, so the next round cannot read the message of this one.
        ui.advance(1);
    }
}

TEST_F(MyGiftVCTest, PullingDownAsksAgainAndStopsItsSpinnerBeforeTheReply)
{
    open();
    // Held from here on, after the opening replies are in: the pull makes request number three,
    // and its reply is the single one waiting.
    env.server().setHoldsReplies(true);
    pullDown(0);
    ui.pump();
    EXPECT_EQ(requestsTo("user/gift"), 3u);
    // The reply is still held at this point, so the spinner's end does not depend on it.
    EXPECT_FALSE(page(0).tableView->refreshHeader()->isRefreshing());
    EXPECT_EQ(env.server().heldReplyCount(), 1u);
}

TEST_F(MyGiftVCTest, OnlyTheNewestRequestOfAPageFillsItAndEachPageReadsOnlyItsOwnReply)
{
    int answered = 0;
    // The body is made when the request arrives, not when its reply is delivered. The pull is the
    // third request, so it carries the new gift although it is delivered first.
    env.server().route("user/gift", [&](const platform::testing::FakeRequest&) {
        ++answered;
        // The opening pair lists the old gift; later loads the new one.
        const auto listed = answered <= 2 ? gift("7101", "旧游戏", "旧礼包") : gift("7109", "新游戏", "新礼包");
        return FakeReply::json(userGifts(nlohmann::json::array({ listed }), nlohmann::json::array({ listed })));
    });
    env.server().setHoldsReplies(true);
    open();
    // Sent while both opening replies are still held, so the expired page now has two requests out
    // and the claimed page one.
    pullDown(1);
    ui.pump();
    ASSERT_EQ(env.server().heldReplyCount(), 3u);

    // The pull's reply comes first, the expired page's opening reply last: it is dropped there.
    env.server().deliverHeldReply(2);
    ui.pump();
    EXPECT_THAT(texts(1), Contains("新游戏新礼包"));
    // A delivered reply leaves the queue and the rest move up: with index 2 gone, 0 and 1 remain,
    // and taking index 0 twice delivers the claimed page's opening reply, then the expired page's.
    env.server().deliverHeldReply(0);
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_THAT(texts(1), Contains("新游戏新礼包"));
    EXPECT_THAT(texts(1), Not(Contains("旧游戏旧礼包")));
    // The claimed page was not pulled, so its opening request is still its newest and the old gift
    // is right for it. A counter shared by the two pages would wrongly drop this reply.
    EXPECT_THAT(texts(0), Contains("旧游戏旧礼包"));
}

TEST_F(MyGiftVCTest, CopyingPutsTheRowsCodeOnThePasteboardOrSaysItFailed)
{
    env.server().route("user/gift",
        FakeReply::json(userGifts(nlohmann::json::array({ gift("7001", "剑侠风云", "新手礼包", "JXFY-2APV-8CSC"),
                                      gift("7002", "三国霸业", "新手礼包", "SGBY-K7QM-2XWD"), gift("7003", "无码游戏", "空礼包", "") }),
            expired)));
    open();
    // Row 1 instead of row 0, so that a copy which took the first gift's code would be noticed.
    ASSERT_TRUE(ui.tap(rowButton(0, 1, "复制")));
    EXPECT_EQ(Pasteboard::current().string(), "SGBY-K7QM-2XWD");
    EXPECT_EQ(toast(), "已复制");
    ui.screenshotNamed("my-gifts-copied");
    ui.advance(1);

    // A gift without a code copies nothing and says so: the pasteboard keeps the last code.
    ASSERT_TRUE(ui.tap(rowButton(0, 2, "复制")));
    EXPECT_EQ(toast(), "复制失败");
    EXPECT_EQ(Pasteboard::current().string(), "SGBY-K7QM-2XWD");
    ui.advance(1);

    // From now on the pasteboard refuses writes. Row 0 has a valid code that differs from the one
    // already there, so an unchanged pasteboard shows that the write failed and the toast told so.
    Pasteboard::current().setFailsWrites(true);
    ASSERT_TRUE(ui.tap(rowButton(0, 0, "复制")));
    EXPECT_EQ(toast(), "复制失败");
    EXPECT_EQ(Pasteboard::current().string(), "SGBY-K7QM-2XWD");
    EXPECT_EQ(page(0).dataArr.size(), 3u);
}

TEST_F(MyGiftVCTest, DeletingOneAsksFirstCancelSendsNothingConfirmDeletesTheTappedGiftAndReloadsThatPage)
{
    open();
    showExpiredPage();
    ASSERT_TRUE(ui.tap(rowButton(1, 1, "删除")));
    EXPECT_NE(ui.findText("确认删除过期礼包？"), nullptr);
    ui.screenshotNamed("my-gifts-delete-question");
    ASSERT_TRUE(ui.tapText("取消"));
    EXPECT_EQ(ui.findText("确认删除过期礼包？"), nullptr);
    EXPECT_EQ(requestsTo("gift/deleteGift"), 0u);

    // The shorter list has to be in place before "确认", because a successful deletion reloads the
    // page at once. Row 1 is still 7102 here, as the rows on screen change with that reload alone.
    env.server().route("user/gift", FakeReply::json(userGifts(claimed, nlohmann::json::array({ expired[0] }))));
    ASSERT_TRUE(ui.tap(rowButton(1, 1, "删除")));
    ASSERT_TRUE(ui.tapText("确认"));
    EXPECT_EQ(ui.findText("确认删除过期礼包？"), nullptr);
    EXPECT_EQ(deletedIds(), std::vector<std::string> { "7102" });
    EXPECT_EQ(toast(), "删除成功");
    EXPECT_EQ(requestsTo("user/gift"), 3u) << "only the expired page reloads";
    EXPECT_THAT(texts(1), Not(Contains("剑侠风云新春礼包")));
    EXPECT_THAT(texts(1), Contains("萌宠消消乐周年庆礼包"));
    // The claimed page did not reload and keeps its two rows.
    EXPECT_EQ(page(0).dataArr.size(), 2u);
}

TEST_F(MyGiftVCTest, DeletingTheLastExpiredGiftLeavesTheEmptyRowAndHidesClearAll)
{
    env.server().route("user/gift", FakeReply::json(userGifts(claimed, nlohmann::json::array({ expired[0] }))));
    open();
    showExpiredPage();
    // The page opened with 7101 alone; from here the server answers with an empty list, which the
    // reload after the deletion picks up.
    env.server().route("user/gift", FakeReply::json(userGifts(claimed, nlohmann::json::array())));
    ASSERT_TRUE(ui.tap(rowButton(1, 0, "删除")));
    ASSERT_TRUE(ui.tapText("确认"));
    EXPECT_EQ(deletedIds(), std::vector<std::string> { "7101" });
    EXPECT_EQ(toast(), "删除成功");
    EXPECT_EQ(texts(1), std::vector<std::string> { "~空空如也~" });
    EXPECT_TRUE(page(1).deleteBtn->isHidden());
}

TEST_F(MyGiftVCTest, AReloadBetweenDeleteAndConfirmStillDeletesTheTappedGiftOrNothingWhenItIsGone)
{
    open();
    showExpiredPage();
    // The question now belongs to gift 7101. What is confirmed later must be that gift, not
    // whatever stands in row 0 by then.
    ASSERT_TRUE(ui.tap(rowButton(1, 0, "删除")));
    // Meanwhile the list comes back in another order: row 0 is now another gift.
    env.server().route("user/gift", FakeReply::json(userGifts(claimed, nlohmann::json::array({ expired[1], expired[0] }))));
    // Called directly, so the question stays on screen while the rows change beneath it.
    page(1).requestForkUserGift();
    ui.pump();
    ASSERT_EQ(page(1).dataArr[0].gift_id, Text("7102"));
    ASSERT_TRUE(ui.tapText("确认"));
    EXPECT_EQ(deletedIds(), std::vector<std::string> { "7101" });
    // Clears the toast of the deletion just made; the empty toast at the end then means that the
    // second confirmation said nothing.
    ui.advance(1);

    // Tapped, then gone from the list before "确认": nothing is sent.
    ASSERT_TRUE(ui.tap(rowButton(1, 0, "删除")));
    env.server().route("user/gift", FakeReply::json(userGifts(claimed, nlohmann::json::array({ expired[0] }))));
    page(1).requestForkUserGift();
    ui.pump();
    ASSERT_TRUE(ui.tapText("确认"));
    // The list covers the whole test, so a lone "7101" means the second confirmation added no
    // request. Row 0 was 7102 when tapped, and the list that came since holds 7101 alone.
    EXPECT_EQ(deletedIds(), std::vector<std::string> { "7101" });
    EXPECT_EQ(toast(), "");
}

TEST_F(MyGiftVCTest, AGiftWithoutAnIdCannotBeDeletedAndSaysSo)
{
    auto noId = gift("", "剑侠风云", "无号礼包");
    // Removes the key itself, so the reply has no id at all rather than an empty one. The question
    // still appears; the missing id stops the deletion at "确认".
    noId.erase("id");
    env.server().route("user/gift", FakeReply::json(userGifts(claimed, nlohmann::json::array({ noId }))));
    open();
    showExpiredPage();
    ASSERT_TRUE(ui.tap(rowButton(1, 0, "删除")));
    ASSERT_TRUE(ui.tapText("确认"));
    EXPECT_EQ(requestsTo("gift/deleteGift"), 0u);
    EXPECT_EQ(toast(), "礼包信息有误，请稍后再试~");
}

TEST_F(MyGiftVCTest, ClearAllBeforeTheFirstReplyStillAsksAndSendsAll)
{
    // No list has come yet, so the expired page has no rows to count. Clear-all is shown all the
    // same and names no gifts: one request with "all" leaves the choice to the server.
    env.server().setHoldsReplies(true);
    open();
    showExpiredPage();
    ASSERT_TRUE(ui.tapText("一键清空"));
    EXPECT_NE(ui.findText("确认清空所有过期礼包？"), nullptr);
    ASSERT_TRUE(ui.tapText("确认"));
    ASSERT_EQ(requestsTo("gift/deleteGift"), 1u);
    EXPECT_EQ(deletedIds(), std::vector<std::string> { "all" });
}

// A readable refusal is a definite answer: the gifts are still there, so its message is shown and
// the count stays at the two opening requests. An answer that got lost is treated differently and
// does reload.
TEST_F(MyGiftVCTest, AFailedDeletionSaysWhyAndReloadsNothing)
{
    env.server().route("gift/deleteGift", FakeReply::json(reply(0, {}, "礼包不存在")));
    open();
    showExpiredPage();
    ASSERT_TRUE(ui.tapText("一键清空"));
    ASSERT_TRUE(ui.tapText("确认"));
    EXPECT_EQ(toast(), "礼包不存在");
    EXPECT_EQ(requestsTo("user/gift"), 2u);
    EXPECT_EQ(page(1).dataArr.size(), 2u);
}

// The server deletes the gift, and its answer is lost (a 502 from the proxy in front): the page asks
// for its list, which no longer holds the gift, and the deletion is told as made.
TEST_F(MyGiftVCTest, ADeletionWhoseAnswerWasLostShowsTheListTheServerHolds)
{
    open();
    showExpiredPage();
    // The handler swaps the list while it answers the deletion, so the gift goes at the very
    // moment of the request, and no list asked for earlier could show it gone.
    env.server().route("gift/deleteGift", [this](const platform::testing::FakeRequest&) {
        env.server().route("user/gift", FakeReply::json(userGifts(claimed, nlohmann::json::array({ expired[0] }))));
        return FakeReply::text("Bad Gateway", 502);
    });
    ASSERT_TRUE(ui.tap(rowButton(1, 1, "删除")));
    ASSERT_TRUE(ui.tapText("确认"));
    ui.pump();
    // The 502 body carries no message to show, so the page uses its own text once the list without
    // 7102 has come.
    EXPECT_EQ(toast(), JOVMyGiftListsView::deletedMessage);
    EXPECT_EQ(requestsTo("user/gift"), 3u) << "only the expired page asks";
    EXPECT_THAT(texts(1), Not(Contains("剑侠风云新春礼包")));
    EXPECT_THAT(texts(1), Contains("萌宠消消乐周年庆礼包"));
}

// After a lost deletion answer the list asked for next tells whether the gift went; until it is in,
// the gift deletes nothing more.
TEST_F(MyGiftVCTest, ALostDeletionDeletesNothingMoreUntilTheListIsIn)
{
    open();
    showExpiredPage();
    env.server().route("gift/deleteGift", FakeReply::text("Bad Gateway", 502));
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(rowButton(1, 1, "删除")));
    ASSERT_TRUE(ui.tapText("确认"));
    // Delivers the 502 alone, picked by path. The page answers it by asking for its list, and that
    // reply stays held, which leaves the outcome of the deletion open.
    env.server().deliverHeldReply("gift/deleteGift", 0);
    ui.pump();
    ASSERT_EQ(env.server().heldReplyCount("user/gift"), 1u);
    ui.advance(1.1);
    ASSERT_TRUE(ui.tap(rowButton(1, 1, "删除")));
    ASSERT_TRUE(ui.tapText("确认"));
    EXPECT_EQ(deletedIds(), (std::vector<std::string> { "7102" })) << "nothing more goes before the list";
    // This affects later replies; the one already held still has to be delivered by hand. The list
    // still contains 7102, so the deletion did not happen, the gift is free again and the next
    // confirmation sends a second "7102".
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply("user/gift", 0);
    ui.pump();
    ui.advance(1.1);
    ASSERT_TRUE(ui.tap(rowButton(1, 1, "删除")));
    ASSERT_TRUE(ui.tapText("确认"));
    EXPECT_EQ(deletedIds(), (std::vector<std::string> { "7102", "7102" }));
}

// One deletion on its way holds only its own gift: another row deletes meanwhile.
TEST_F(MyGiftVCTest, ADeletionOnItsWayLeavesTheOtherRowsFree)
{
    open();
    showExpiredPage();
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(rowButton(1, 0, "删除")));
    ASSERT_TRUE(ui.tapText("确认"));
    ASSERT_TRUE(ui.tap(rowButton(1, 1, "删除")));
    ASSERT_TRUE(ui.tapText("确认"));
    // Requests are recorded when sent, so both ids are there although neither reply was delivered.
    // For the same reason there is no toast yet.
    EXPECT_EQ(deletedIds(), (std::vector<std::string> { "7101", "7102" }));
    EXPECT_EQ(toast(), "");
}

TEST_F(MyGiftVCTest, AnIconThatCannotLoadTurnsItsSquareDarker)
{
    auto withIcon = gift("7001", "剑侠风云", "新手礼包");
    withIcon["icon"] = "http://127.0.0.1:8650/images/games/missing.png";
    env.server().route("images/games/missing.png", FakeReply::text("gone", 404));
    env.server().route("user/gift", FakeReply::json(userGifts(nlohmann::json::array({ withIcon }), expired)));
    open();
    // Gives the icon request time to come back with its 404 before the cell is looked at.
    ui.advance(1);
    auto& icon = dynamic_cast<JOVMyGiftListsCell*>(page(0).tableView->cellForRowAt({ 0, 0 }))->iconImgView();
    EXPECT_EQ(icon.backgroundColor(), JOVToolClass::getColorWithHexString("#E2E2E2", 1));
    EXPECT_EQ(icon.image(), nullptr);
}

TEST_F(MyGiftVCTest, ClearAllSitsOnThePagesBottomAboveAHomeIndicatorAndHigherOnAClassicPhone)
{
    open();
    const auto& clearAll = *page(1).deleteBtn;
    EXPECT_NEAR(clearAll.frame().maxY(), page(1).bounds().height(), 0.01);
    EXPECT_NEAR(page(1).tableView->frame().maxY(), clearAll.frame().y() - JOVToolClass::heightWithPX(50), 0.01);
    // The expected height is 812 - 44 - 30 = 738, less the scaled 130. The classic phone below
    // starts from 667 - 20 = 647 and takes nothing off for the foot.
    EXPECT_NEAR(page(1).frame().height(), 812 - 44 - JOVToolClass::heightWithPX(130) - 30, 0.01);
    // A radius of half the height makes the button's ends full half circles.
    EXPECT_NEAR(clearAll.layer().cornerRadius * 2, clearAll.frame().height(), 0.01);

    // A second driver boots its own screen on the same server. The fixture's helpers still point
    // to the first screen, so the expired page is searched for here by isReceived().
    platform::testing::UiDriver classic(env);
    classic.boot(std::make_shared<NavigationController>(std::make_shared<JOVMyGiftVC>()), platform::core::DeviceProfile::classic());
    JOVMyGiftListsView* expiredPage = nullptr;
    for (auto* each : classic.findAll<JOVMyGiftListsView>(nullptr, false)) {
        if (!each->isReceived())
            expiredPage = each;
    }
    ASSERT_NE(expiredPage, nullptr);
    EXPECT_NEAR(expiredPage->frame().height(), 667 - 20 - JOVToolClass::heightWithPX(130), 0.01);
    // On this phone the button ends a scaled 50 above the page's bottom instead of touching it.
    EXPECT_NEAR(expiredPage->deleteBtn->frame().maxY(), expiredPage->bounds().height() - JOVToolClass::heightWithPX(50), 0.01);
}
