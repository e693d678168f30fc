#include "account/JOVLoginVC.h"
#include "foundation/ui/DesignUnits.h"
#include "gift/JOVGiftDetailVC.h"
#include "gift/JOVReceiveSucView.h"
#include "gift/JOVTabPacksBaseView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Pasteboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/gift/GiftListTest.h"
#include "tests/support/LostAnswers.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using namespace gift_test;
using design::h;
using design::hex;
using platform::core::Pasteboard;
using platform::testing::FakeReply;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

const nlohmann::json twoGames = nlohmann::json::array({
    group("剑侠风云", nlohmann::json::array({ pack("5001", "新手礼包", { { "novice", "JXFY-2APV-8CSC" } }),
                          pack("5002", "至尊礼包", { { "vip", "3" } }), pack("5010", "周末狂欢礼包") })),
    group("萌宠消消乐", nlohmann::json::array({ pack("5004", "萌新礼包") })),
});

// The page as the game tab makes it, on the first tab's root, where the tab's stack takes its pushes.
class TabPacksBaseViewTest : public GiftListTest {
protected:
    TabPacksBaseViewTest() { answerList(packList(twoGames)); }

    JOVTabPacksBaseView& open()
    {
        // The game tab's page: below the bar and the title strip, above the tab bar.
        const double height = 812 - 88 - (44 + h(130)) - h(100);
        page = View::make<JOVTabPacksBaseView>(Rect { 0, 0, 375, height });
        firstTab->viewControllers().front()->view()->addSubview(page);
        ui.pump();
        return *page;
    }

    GiftPackListView& list() { return *page->listView(); }
    std::vector<std::string> texts() { return ui.visibleTexts(page.get()); }
    std::size_t listRequests() { return requestsTo(GiftPackListView::listPath); }

    std::shared_ptr<JOVTabPacksBaseView> page;
};

} // namespace

TEST_F(TabPacksBaseViewTest, ListsTheGamesWithTheirPacksAsTheServerGroupsThem)
{
    open();
    ASSERT_EQ(listRequests(), 1u);
    EXPECT_EQ(env.server().requestsTo(GiftPackListView::listPath)[0].field("vip"), "0");
    EXPECT_FALSE(env.server().requestsTo(GiftPackListView::listPath)[0].hasField("page"));

    auto& table = *list().tableView;
    EXPECT_EQ(table.style(), TableViewStyle::grouped);
    EXPECT_EQ(table.separatorStyle(), TableViewSeparatorStyle::none);
    EXPECT_EQ(table.backgroundColor(), hex("#FEFEFE"));
    EXPECT_EQ(table.sectionCount(), 2);
    EXPECT_EQ(table.rowCount(0), 3);
    EXPECT_NEAR(table.rectForRow({ 0, 0 }).height(), h(170), 1e-9);
    EXPECT_THAT(texts(), Contains("剑侠风云"));
    EXPECT_THAT(texts(), Contains("共3个礼包"));
    EXPECT_THAT(texts(), Contains("新手礼包"));
    EXPECT_THAT(texts(), Contains("新手礼包的内容"));

    // The count's number is blue; the rest of the line grey.
    auto* count = dynamic_cast<Label*>(ui.findText("共3个礼包"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->attributedText()->attributesAt(1).color, hex("#018EFE"));
    EXPECT_EQ(count->textColor(), hex("#949494"));
    // A grey band between two games; nothing after the last.
    ASSERT_NE(table.footerViewForSection(0), nullptr);
    ASSERT_EQ(table.footerViewForSection(0)->subviews().size(), 1u);
    EXPECT_EQ(table.footerViewForSection(0)->subviews()[0]->backgroundColor(), hex("#F2F2F2"));
    EXPECT_NEAR(table.footerViewForSection(0)->frame().height(), h(74), 1e-9);
    EXPECT_NEAR(table.headerViewForSection(0)->frame().height(), h(180), 1e-9);

    // A line across the top, and the list under it no taller than the page.
    EXPECT_NEAR(list().frame().y(), h(3), 1e-9);
    EXPECT_LE(list().frame().maxY(), page->bounds().height() + 1e-9);
    ui.screenshotNamed("gift-list");
}

TEST_F(TabPacksBaseViewTest, EachRowButtonCarriesItsTagAndItsPacksLook)
{
    logIn("tk1", "1");
    answerList(packList(nlohmann::json::array({
        group("A", nlohmann::json::array({ pack("1", "一"), pack("2", "二"), pack("3", "三", { { "vip", "3" } }) })),
        group("B", nlohmann::json::array()),
        group("C", nlohmann::json::array({ pack("4", "四") })),
        group("D", nlohmann::json::array({ pack("5", "五", { { "novice", "CODE" }, { "vip", "9" } }) })),
    })));
    open();
    EXPECT_EQ(buttonAt(list(), 0, 2).tag(), 1002);
    EXPECT_EQ(GiftPackListView::buttonTag({ 3, 0 }), 4000);

    // A group without packs: its header says 0, in blue, and it has no rows.
    EXPECT_EQ(list().tableView->rowCount(1), 0);
    auto* none = dynamic_cast<Label*>(ui.findText("共0个礼包"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->attributedText()->attributesAt(1).color, hex("#018EFE"));

    const struct {
        int section;
        int row;
        const char* title;
        bool enabled;
        const char* titleColour;
        const char* background;
    } looks[] = {
        { 0, 0, "领取", true, "#ffffff", "#2089FE" },
        { 0, 2, "领取", false, "#999999", "#E2E2E2" }, // VIP 3 for a VIP 1 user
        { 3, 0, "复制", true, "#ffffff", "#2089FE" }, // a held code is never gated
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.section * 10 + look.row);
        auto& table = *list().tableView;
        const double bottom = std::max(0.0, table.contentSize().height - table.frame().height());
        table.setContentOffset({ 0, std::min(table.rectForRow({ look.section, look.row }).y(), bottom) });
        auto& button = buttonAt(list(), look.section, look.row);
        EXPECT_EQ(button.tag(), GiftPackListView::buttonTag({ look.section, look.row }));
        EXPECT_EQ(button.currentTitle(), look.title);
        EXPECT_EQ(button.isEnabled(), look.enabled);
        EXPECT_EQ(button.titleColor(ControlState::normal), hex(look.titleColour));
        EXPECT_EQ(button.backgroundColor(), hex(look.background));
    }
}

TEST_F(TabPacksBaseViewTest, TheVipGateHoldsOnlyForALoggedInUserAndAReusedRowIsClaimableAgain)
{
    const auto gated = packList(nlohmann::json::array({ group("A", nlohmann::json::array({ pack("2", "至尊礼包", { { "vip", "3" } }) })) }));
    answerList(gated);
    open();
    // Nobody logged in: blue, and the tap leads to the login.
    auto& button = buttonAt(list(), 0, 0);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(button.backgroundColor(), hex("#2089FE"));
    ASSERT_TRUE(ui.tap(button));
    EXPECT_EQ(ui.topScreen()->className(), "JOVLoginVC");
    EXPECT_EQ(requestsTo(GiftPackListView::claimPath), 0u);
    firstTab->popToRootViewController(false);
    ui.pump();

    logIn("tk1", "1");
    list().requestForkGiftGift();
    ui.pump();
    auto& sameCell = cellAt(list(), 0, 0);
    EXPECT_FALSE(sameCell.receiveBtn().isEnabled());
    EXPECT_EQ(sameCell.receiveBtn().backgroundColor(), hex("#E2E2E2"));
    EXPECT_FALSE(ui.tap(sameCell.receiveBtn())) << "a gated button takes no tap";

    // The same cell, reused for a pack the user may claim, is blue and takes taps again.
    answerList(packList(nlohmann::json::array({ group("A", nlohmann::json::array({ pack("4", "萌新礼包") })) })));
    list().requestForkGiftGift();
    ui.pump();
    EXPECT_EQ(&cellAt(list(), 0, 0), &sameCell);
    EXPECT_TRUE(sameCell.receiveBtn().isEnabled());
    EXPECT_EQ(sameCell.receiveBtn().titleColor(ControlState::normal), hex("#ffffff"));
    EXPECT_EQ(sameCell.receiveBtn().backgroundColor(), hex("#2089FE"));
}

TEST_F(TabPacksBaseViewTest, NoGamesShowsOnlyTheEmptyRowOverTheTableWithTheGreyBandBelow)
{
    open();
    const struct {
        const char* name;
        FakeReply answer;
        const char* toast;
    } replies[] = {
        { "an empty list", FakeReply::json(packList(nlohmann::json::array())), "" },
        { "data that is no list", FakeReply::json(reply(200, { { "gblist", "x" } })), "" },
        { "a refusal", FakeReply::json(reply(0, {}, "服务器繁忙")), "服务器繁忙" },
        { "no connection", FakeReply::transportFailure(), "盒子开小差啦" },
    };
    for (const auto& [name, answer, message] : replies) {
        SCOPED_TRACE(name);
        answerList(packList(twoGames));
        list().requestForkGiftGift();
        ui.pump();
        ASSERT_EQ(list().dataArr.size(), 2u);

        env.server().route(GiftPackListView::listPath, answer);
        list().requestForkGiftGift();
        ui.pump();
        auto& table = *list().tableView;
        EXPECT_EQ(table.sectionCount(), 1);
        EXPECT_EQ(table.rowCount(0), 1);
        EXPECT_NEAR(table.rectForRow({ 0, 0 }).height(), table.frame().height(), 1e-9);
        EXPECT_EQ(table.headerViewForSection(0), nullptr);
        EXPECT_EQ(texts(), std::vector<std::string> { "~暂无礼包~" }) << "a reused row shows nothing of its pack";
        EXPECT_EQ(toast(), message);
        ui.advance(1);
        ASSERT_TRUE(ui.scrollTo(table, { 0, table.contentSize().height - table.frame().height() }));
        ASSERT_NE(table.footerViewForSection(0), nullptr);
        EXPECT_NEAR(table.footerViewForSection(0)->frame().height(), h(74), 1e-9);
        EXPECT_EQ(table.footerViewForSection(0)->subviews().size(), 1u);
        ASSERT_TRUE(ui.scrollTo(table, { 0, 0 }));

        // The row only deselects.
        ASSERT_TRUE(ui.tapText("~暂无礼包~"));
        EXPECT_EQ(firstTab->viewControllers().size(), 1u);
    }
    ui.screenshotNamed("gift-list-empty");
}

TEST_F(TabPacksBaseViewTest, AHeldCodeIsCopiedWhenLoggedInAndLeadsToTheLoginOtherwise)
{
    Pasteboard::current().setString("before");
    open();
    ASSERT_TRUE(ui.tap(buttonAt(list(), 0, 0)));
    EXPECT_EQ(ui.topScreen()->className(), "JOVLoginVC");
    EXPECT_EQ(Pasteboard::current().string(), "before");
    firstTab->popToRootViewController(false);

    logIn();
    ui.pump();
    ASSERT_TRUE(ui.tap(buttonAt(list(), 0, 0)));
    EXPECT_EQ(Pasteboard::current().string(), "JXFY-2APV-8CSC");
    EXPECT_EQ(toast(), "已复制");
    EXPECT_EQ(requestsTo(GiftPackListView::claimPath), 0u);
    ui.advance(1);

    Pasteboard::current().setString("before");
    Pasteboard::current().setFailsWrites(true);
    ASSERT_TRUE(ui.tap(buttonAt(list(), 0, 0)));
    EXPECT_EQ(toast(), "复制失败");
    EXPECT_EQ(Pasteboard::current().string(), "before");
}

TEST_F(TabPacksBaseViewTest, AClaimShowsItsCodeInThePopUpAndAsksForTheListOnce)
{
    logIn();
    open();
    answerClaim(reply(200, { { "novice", "JXZM-7GHK-2PQR" } }, "领取成功"));
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(buttonAt(list(), 0, 2)));
    ASSERT_TRUE(ui.tap(buttonAt(list(), 0, 2)));
    ASSERT_EQ(requestsTo(GiftPackListView::claimPath), 1u) << "a second tap while the claim is out sends nothing";
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(GiftPackListView::claimPath, 0);
    ui.pump();
    EXPECT_EQ(env.server().requestsTo(GiftPackListView::claimPath)[0].field("gift_id"), "5010");
    auto* popUp = ui.find<JOVReceiveSucView>();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->noviceStr(), Text("JXZM-7GHK-2PQR"));
    EXPECT_EQ(popUp->superview(), &ui.window()) << "above the bars";
    EXPECT_EQ(listRequests(), 2u);
    ui.screenshotNamed("gift-list-claimed");
}

TEST_F(TabPacksBaseViewTest, AClaimWithoutACodeOnlyReloadsAndARefusedOneOnlySaysWhy)
{
    logIn();
    open();
    const struct {
        const char* name;
        nlohmann::json body;
        std::size_t reloads;
        const char* toast;
    } claims[] = {
        { "an empty code", reply(200, { { "novice", "" } }), 1, "" },
        { "a null code", reply(200, { { "novice", nullptr } }), 1, "" },
        { "no data", reply(200, nlohmann::json::array()), 1, "" },
        { "a refusal", reply(0, {}, "礼包已领完"), 0, "礼包已领完" },
    };
    for (const auto& claim : claims) {
        SCOPED_TRACE(claim.name);
        answerClaim(claim.body);
        const auto before = listRequests();
        ASSERT_TRUE(ui.tap(buttonAt(list(), 1, 0)));
        EXPECT_EQ(ui.find<JOVReceiveSucView>(), nullptr);
        EXPECT_EQ(listRequests(), before + claim.reloads);
        EXPECT_EQ(toast(), claim.toast);
        ui.advance(1);
    }

    // A pack without an id asks nothing.
    answerList(packList(nlohmann::json::array({ group("A", nlohmann::json::array({ pack("", "无号礼包") })) })));
    list().requestForkGiftGift();
    ui.pump();
    const auto claimsSent = requestsTo(GiftPackListView::claimPath);
    ASSERT_TRUE(ui.tap(buttonAt(list(), 0, 0)));
    EXPECT_EQ(toast(), "礼包信息有误，请稍后再试~");
    EXPECT_EQ(requestsTo(GiftPackListView::claimPath), claimsSent);
}

// The server hands out the code, and the connection resets before its answer: the list the page asks
// for next says what happened, and the row ends showing "复制".
TEST_F(TabPacksBaseViewTest, AClaimWhoseAnswerWasLostShowsWhatTheServerDid)
{
    logIn();
    bool claimed = false;
    env.server().route(GiftPackListView::listPath, [&](const platform::testing::FakeRequest&) {
        const char* code = claimed ? "ZMKH-3XQW-9LTT" : "";
        return FakeReply::json(packList(nlohmann::json::array({ group("A", nlohmann::json::array({ pack("5010", "周末狂欢礼包", { { "novice", code } }) })) })));
    });
    env.server().route(GiftPackListView::claimPath, [&](const platform::testing::FakeRequest&) {
        claimed = true;
        return FakeReply::transportFailure(platform::net::TransportError::Kind::other, "Connection reset by peer");
    });
    open();
    ASSERT_EQ(buttonAt(list(), 0, 0).currentTitle(), "领取");

    ASSERT_TRUE(ui.tap(buttonAt(list(), 0, 0)));
    ui.pump();
    EXPECT_EQ(toast(), "盒子开小差啦");
    EXPECT_EQ(listRequests(), 2u) << "the list is asked once";
    EXPECT_EQ(buttonAt(list(), 0, 0).currentTitle(), "复制");
    EXPECT_EQ(ui.find<JOVReceiveSucView>(), nullptr);

    // A refusal says what the server did: nothing to ask.
    answerClaim(reply(0, {}, "礼包已领完"));
    answerList(packList(twoGames));
    list().requestForkGiftGift();
    ui.pump();
    ui.advance(1);
    ASSERT_TRUE(ui.tap(buttonAt(list(), 1, 0)));
    EXPECT_EQ(toast(), "礼包已领完");
    EXPECT_EQ(listRequests(), 3u);
}

// Whatever a lost claim's answer was, the list asked for next settles the row as the server holds it,
// and until that list is in, the pack claims nothing more: a second tap sends nothing while the
// outcome is unknown. A claim the server did not make can be tried again afterwards.
TEST_F(TabPacksBaseViewTest, ALostClaimClaimsNothingMoreUntilTheListIsIn)
{
    logIn();
    for (const auto& lost : lostAnswers()) {
        for (const bool claimed : { true, false }) {
            SCOPED_TRACE(lost.what + (claimed ? ", claimed" : ", not claimed"));
            bool handedOut = false;
            env.server().route(GiftPackListView::listPath, [&](const platform::testing::FakeRequest&) {
                const char* code = handedOut ? "ZMKH-3XQW-9LTT" : "";
                return FakeReply::json(packList(nlohmann::json::array({ group("A", nlohmann::json::array({ pack("5010", "周末狂欢礼包", { { "novice", code } }) })) })));
            });
            env.server().route(GiftPackListView::claimPath, [&](const platform::testing::FakeRequest&) {
                handedOut = claimed;
                return lost.reply;
            });
            open();
            env.server().clearRequests();
            env.server().setHoldsReplies(true);
            ASSERT_TRUE(ui.tap(buttonAt(list(), 0, 0)));
            env.server().deliverHeldReply(GiftPackListView::claimPath, 0);
            ui.pump();
            EXPECT_EQ(toast(), lost.toast);
            ASSERT_EQ(env.server().heldReplyCount(GiftPackListView::listPath), 1u);
            ui.advance(1.1);
            ASSERT_TRUE(ui.tap(buttonAt(list(), 0, 0)));
            EXPECT_EQ(requestsTo(GiftPackListView::claimPath), 1u) << "nothing more goes before the list";

            env.server().setHoldsReplies(false);
            env.server().deliverHeldReply(GiftPackListView::listPath, 0);
            ui.pump();
            EXPECT_EQ(buttonAt(list(), 0, 0).currentTitle(), claimed ? "复制" : "领取");
            if (!claimed) {
                ASSERT_TRUE(ui.tap(buttonAt(list(), 0, 0)));
                EXPECT_EQ(requestsTo(GiftPackListView::claimPath), 2u) << "the user may try again";
            }
            ui.advance(1.1);
        }
    }
}

// A claim on its way holds only its own row: another pack claims meanwhile, while a second tap on the
// first sends nothing.
TEST_F(TabPacksBaseViewTest, OnePacksClaimOnItsWayLeavesTheOtherRowsFree)
{
    logIn();
    open();
    answerClaim(reply(200, { { "novice", "" } }, "领取成功"));
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(buttonAt(list(), 0, 2)));
    ASSERT_TRUE(ui.tap(buttonAt(list(), 1, 0)));
    const auto claims = env.server().requestsTo(GiftPackListView::claimPath);
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[0].field("gift_id"), "5010");
    EXPECT_EQ(claims[1].field("gift_id"), "5004");
    EXPECT_EQ(toast(), "");

    ASSERT_TRUE(ui.tap(buttonAt(list(), 0, 2)));
    EXPECT_EQ(requestsTo(GiftPackListView::claimPath), 2u);
}

// What the server answers for an account the user has left reaches no row of the account now logged
// in (or of no one): no list replaced, no pop-up, no toast, no reload.
TEST_F(TabPacksBaseViewTest, RepliesOfAnAccountLoggedOutMeanwhileChangeNothing)
{
    logIn("tk1");
    open();

    // The list, asked again, and a claim, both answered after a log-out.
    answerList(packList(nlohmann::json::array({ group("A", nlohmann::json::array({ pack("5010", "别人的礼包", { { "novice", "AAAA" } }) })) })));
    answerClaim(reply(200, { { "novice", "JXZM-7GHK-2PQR" } }, "领取成功"));
    env.server().setHoldsReplies(true);
    list().requestForkGiftGift();
    ASSERT_TRUE(ui.tap(buttonAt(list(), 1, 0)));
    answerList(packList(twoGames));
    JOVLoginInfoTools::removeLoginInfo();
    ASSERT_EQ(env.server().heldReplyCount(), 3u) << "the list asked again as no one, too";
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(0);
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_EQ(texts(), std::vector<std::string> { "~暂无礼包~" });
    EXPECT_EQ(ui.find<JOVReceiveSucView>(), nullptr);
    EXPECT_EQ(toast(), "");
    // The list of the account left is asked again under no login; the newer list asked at the log-out
    // still decides what shows.
    EXPECT_EQ(listRequests(), 4u);

    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_THAT(texts(), Contains("萌新礼包"));
    EXPECT_THAT(texts(), Not(Contains("别人的礼包")));

    // The pack's claim is free again for whoever logs in next.
    logIn("tk2");
    ui.pump();
    ASSERT_TRUE(ui.tap(buttonAt(list(), 1, 0)));
    EXPECT_EQ(requestsTo(GiftPackListView::claimPath), 2u);
}

TEST_F(TabPacksBaseViewTest, OnlyTheNewestListReplyIsShown)
{
    logIn();
    int asked = 0;
    env.server().route(GiftPackListView::listPath, [&](const platform::testing::FakeRequest&) {
        // The first load lists the pack unclaimed; the reload after the claim lists it with its code.
        const auto code = ++asked == 1 ? "" : "JXZM-7GHK-2PQR";
        return FakeReply::json(packList(nlohmann::json::array({ group("A", nlohmann::json::array({ pack("5010", "周末狂欢礼包", { { "novice", code } }) })) })));
    });
    env.server().setHoldsReplies(true);
    open();
    // The reload that the host asks for, while the first load is still on its way.
    list().reloadFromEmpty();
    ui.pump();
    ASSERT_EQ(env.server().heldReplyCount(), 2u);
    env.server().deliverHeldReply(1);
    ui.pump();
    EXPECT_EQ(buttonAt(list(), 0, 0).currentTitle(), "复制");
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_EQ(buttonAt(list(), 0, 0).currentTitle(), "复制") << "the older reply is dropped";
}

TEST_F(TabPacksBaseViewTest, ARowOpensThePacksPageWhoseClaimsReloadTheListWhileItLives)
{
    open();
    ASSERT_TRUE(ui.tapText("萌新礼包"));
    auto* detail = dynamic_cast<JOVGiftDetailVC*>(ui.topScreen());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->gift_id(), "5004");
    EXPECT_TRUE(firstTab->lastTransitionAnimated());
    ASSERT_TRUE(detail->block());
    const auto before = listRequests();
    detail->block()();
    ui.pump();
    EXPECT_EQ(listRequests(), before + 1);

    // The page holds the list weakly: once the list is gone, the callback does nothing.
    auto callback = detail->block();
    firstTab->popToRootViewController(false);
    page->removeFromSuperview();
    page.reset();
    ui.pump();
    callback();
    ui.pump();
    EXPECT_EQ(listRequests(), before + 1);
}

TEST_F(TabPacksBaseViewTest, ANewTokenEmptiesAndReloadsTheListOnceButAModeChangeDoesNot)
{
    logIn("tk1");
    open();
    ASSERT_EQ(page->loginTokenStr(), Text("tk1"));

    // The user record saved again with the same token: nothing.
    JOVLoginInfoTools::saveUserInfo({ { "vip_level", "2" } });
    ui.pump();
    EXPECT_EQ(listRequests(), 1u);
    platform::core::NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
    ui.pump();
    EXPECT_EQ(listRequests(), 1u);

    // Another account: the old rows go at once, before the new reply, and their buttons act no more.
    auto& oldCell = cellAt(list(), 0, 0);
    env.server().setHoldsReplies(true);
    logIn("tk2");
    ui.pump();
    EXPECT_EQ(listRequests(), 2u);
    EXPECT_EQ(page->loginTokenStr(), Text("tk2"));
    EXPECT_EQ(texts(), std::vector<std::string> { "~暂无礼包~" });
    list().clickReceiveOrCopyBtn(oldCell);
    EXPECT_EQ(Pasteboard::current().string(), std::nullopt);
    EXPECT_EQ(requestsTo(GiftPackListView::claimPath), 0u);
    JOVLoginInfoTools::saveUserInfo({ { "vip_level", "2" } });
    ui.pump();
    EXPECT_EQ(listRequests(), 2u) << "two saves with one token reload once";
}

// The rows of a login the user left go with it: a log-out empties the list and asks it as no one, and
// a login asks it at once, before any user record comes; the record that follows asks nothing more.
TEST_F(TabPacksBaseViewTest, ALogOutOrALoginReloadsTheListFromEmptyAtOnce)
{
    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk1" }, { "user_id", "1" }, { "account", "wanjia2024" } });
    ui.pump();
    open();
    ASSERT_EQ(buttonAt(list(), 0, 0).currentTitle(), "复制");
    env.server().setHoldsReplies(true);

    JOVLoginInfoTools::removeLoginInfo();
    EXPECT_EQ(texts(), std::vector<std::string> { "~暂无礼包~" });
    EXPECT_EQ(listRequests(), 2u);
    EXPECT_EQ(env.server().lastRequestTo(GiftPackListView::listPath)->field("token"), "");

    JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk2" }, { "user_id", "2" }, { "account", "xiaoyu88" } });
    ui.pump();
    EXPECT_EQ(listRequests(), 3u);
    EXPECT_EQ(env.server().lastRequestTo(GiftPackListView::listPath)->field("token"), "tk2");
    JOVLoginInfoTools::saveUserInfo({ { "vip_level", "0" } });
    ui.pump();
    EXPECT_EQ(listRequests(), 3u);
}

TEST_F(TabPacksBaseViewTest, APageMadeLoggedOutReloadsAtTheFirstSaveOfTheUserRecord)
{
    open();
    EXPECT_FALSE(page->loginTokenStr().isPresent());
    JOVLoginInfoTools::saveUserInfo({ { "vip_level", "0" } });
    ui.pump();
    EXPECT_EQ(listRequests(), 2u);
}

TEST_F(TabPacksBaseViewTest, PullingEitherWayAsksForTheSameWholeList)
{
    open();
    ASSERT_TRUE(ui.drag(*list().tableView, 0, 150));
    ui.pump();
    EXPECT_EQ(listRequests(), 2u);
    EXPECT_FALSE(list().tableView->refreshHeader()->isRefreshing());
    EXPECT_TRUE(list().tableView->refreshHeader()->automaticallyChangesAlpha());
    ASSERT_TRUE(ui.drag(*list().tableView, 0, -2000));
    ui.pump();
    EXPECT_EQ(listRequests(), 3u);
    for (const auto& request : env.server().requestsTo(GiftPackListView::listPath)) {
        EXPECT_EQ(request.field("vip"), "0");
        EXPECT_FALSE(request.hasField("page"));
    }
    EXPECT_EQ(list().dataArr.size(), 2u);

    // While the list is on its way, pulls ask nothing more; each control still closes at once.
    env.server().setHoldsReplies(true);
    for (int pull = 0; pull < 3; ++pull) {
        ASSERT_TRUE(ui.drag(*list().tableView, 0, 150));
        ui.pump();
        ASSERT_TRUE(ui.drag(*list().tableView, 0, -2000));
        ui.pump();
    }
    EXPECT_EQ(listRequests(), 4u);
    EXPECT_FALSE(list().tableView->refreshHeader()->isRefreshing());
    EXPECT_FALSE(list().tableView->loadMoreFooter()->isRefreshing());
    env.server().deliverHeldReply(0);
    ui.pump();
    ASSERT_TRUE(ui.drag(*list().tableView, 0, 150));
    ui.pump();
    EXPECT_EQ(listRequests(), 5u);
}
