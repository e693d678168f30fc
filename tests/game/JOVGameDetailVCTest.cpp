#include "foundation/net/RequestHttpEngine.h"
#include "foundation/ui/DesignUnits.h"
#include "game/JOVCusCommentListView.h"
#include "game/JOVGameDetailHeaderView.h"
#include "game/JOVGameDetailVC.h"
#include "game/JOVGiftTableViewCell.h"
#include "game/JOVServerTableViewCell.h"
#include "gift/JOVGiftDetailVC.h"
#include "mine/JOVMyGameVC.h"
#include "platform/core/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/Window.h"
#include "tests/game/GameDetailFixture.h"
#include "tests/support/LostAnswers.h"
#include "web/JOVShareView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::ui;
using platform::testing::FakeReply;

namespace {

// The page as its opener leaves it: the detail request is on its way and nothing else.
class GameDetailPageTest : public GameDetailTest {
protected:
    std::shared_ptr<JOVGameDetailVC> openFromAdvert(std::function<void()> block)
    {
        auto detail = std::make_shared<JOVGameDetailVC>();
        detail->setGame_id("1001");
        detail->setIsStartIcon(true);
        if (block)
            detail->setBlock(std::move(block));
        navigation->pushViewController(detail, false);
        ui.pump();
        return detail;
    }
};

} // namespace

TEST_F(GameDetailPageTest, TheIdIsKeptAsGivenAndNothingIsAskedBeforeThePageShows)
{
    JOVGameDetailVC detail;
    EXPECT_FALSE(detail.isStartIcon());
    detail.setGame_id(" 07 ");
    EXPECT_EQ(detail.game_id(), " 07 ");
    EXPECT_FALSE(detail.isViewLoaded());
    EXPECT_TRUE(env.server().requests().empty());
}

TEST_F(GameDetailPageTest, TheRecordFillsTheTitleTheTabsAndTheCollectIcon)
{
    auto game = nativeGame();
    game["is_collect"] = "1";
    answerDetail(game);
    auto detail = open();
    ASSERT_EQ(sent("game/getdetail").size(), 1u);
    EXPECT_EQ(sent("game/getdetail")[0].field("game_id"), "1001");
    EXPECT_EQ(detail->titleLab->text(), "剑侠风云");
    EXPECT_TRUE(detail->collectBtn->isSelected());
    EXPECT_EQ(strip().articleBtn().currentTitle(), "活动2");
    EXPECT_EQ(strip().serverBtn().currentTitle(), "开服12");
    EXPECT_EQ(strip().giftBtn().currentTitle(), "礼包0");
    // The introduction tab has its one row; the lists are not asked for until their tab is chosen.
    EXPECT_EQ(detail->tableView->rowCount(0), 1);
    EXPECT_TRUE(sent("game/getdetailarticle").empty());
    EXPECT_EQ(detail->headerView->frame().height(), design::h(1040));
    EXPECT_FALSE(detail->bNaviView->isEffectivelyVisible());
}

TEST_F(GameDetailPageTest, AReplyWhoseDataIsNoObjectShowsARecordWithNothingInIt)
{
    answer("game/getdetail", { { "code", 200 }, { "msg", "成功" }, { "data", nlohmann::json::array({ nativeGame() }) } });
    auto detail = open();
    ASSERT_TRUE(detail->model());
    EXPECT_TRUE(*detail->model() == JOVGameDetailModel {});
    EXPECT_EQ(detail->titleLab->text(), "");
    EXPECT_EQ(detail->tableView->rowCount(0), 0);
    EXPECT_EQ(strip().serverBtn().currentTitle(), "开服");
    // The start buttons stay as they were built: the download button over the play button.
    EXPECT_FALSE(detail->downloadBtn->isHidden());
    EXPECT_TRUE(detail->downloadBtn->isEnabled());
    EXPECT_FALSE(detail->playGameBtn->isHidden());
    EXPECT_TRUE(detail->cloudGameBtn->isHidden());
    EXPECT_EQ(ui.topScreen(), detail.get());
}

TEST_F(GameDetailPageTest, AVipTableMakesTheHeaderTallerForGood)
{
    auto game = nativeGame();
    game["vip_table_pic"] = "http://box.example/vip.png";
    answerDetail(game);
    auto detail = open();
    EXPECT_EQ(detail->headerView->frame().height(), design::h(1120));
    EXPECT_EQ(detail->tableView->tableHeaderView(), detail->headerView);

    game.erase("vip_table_pic");
    answerDetail(game);
    detail->loadMore();
    ui.pump();
    EXPECT_EQ(detail->headerView->frame().height(), design::h(1120));
}

TEST_F(GameDetailPageTest, AFailedDetailToastsAndLeavesHalfASecondLater)
{
    struct Case {
        const char* name;
        FakeReply reply;
        const char* toast;
    };
    const Case cases[] = {
        { "the server's refusal", FakeReply::json({ { "code", 0 }, { "msg", "该游戏已下架" } }), "该游戏已下架" },
        { "no connection", FakeReply::transportFailure(), "盒子开小差啦" },
        { "a refusal without a message", FakeReply::json({ { "code", 0 } }), "出现了一个未知错误，请稍后再试哦" },
    };
    for (const auto& [name, reply, toast] : cases) {
        SCOPED_TRACE(name);
        env.server().route("game/getdetail", reply);
        auto detail = open();
        EXPECT_EQ(toastText(), toast);
        ui.advance(0.4);
        EXPECT_EQ(ui.topScreen(), detail.get());
        ui.advance(0.1);
        EXPECT_EQ(ui.topScreen(), opener.get());
        EXPECT_TRUE(navigation->lastTransitionAnimated());
        ui.advance(1);
    }
}

TEST_F(GameDetailPageTest, ADetailAskedForUnderALoginThatEndedIsAskedForAgainAndShown)
{
    logIn();
    env.server().setHoldsReplies(true);
    auto detail = open();
    ASSERT_EQ(env.server().heldReplyCount("game/getdetail"), 1u);
    JOVLoginInfoTools::removeLoginInfo();
    env.server().deliverHeldReply("game/getdetail", 0);
    ui.pump();
    // The reply spoke for the ended login: the page asks again, without a word, rather than stay
    // blank or leave.
    EXPECT_EQ(toastText(), "");
    ASSERT_EQ(env.server().heldReplyCount("game/getdetail"), 1u);
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply("game/getdetail", 0);
    ui.pump();
    ui.advance(1);
    EXPECT_EQ(ui.topScreen(), detail.get());
    EXPECT_EQ(detail->titleLab->text(), "剑侠风云");
}

// The stored login lapses while a game page is opened (a restarted server): the server ends it with
// "1002", either on the detail itself or on another request first. Either way the game's detail,
// which anyone may see, is asked again as anyone's and the page shows the game; the user is told once
// that the login ended.
TEST_F(GameDetailPageTest, AGameOpenedWhileTheStoredLoginLapsesShowsItsPublicDetailWhicheverReplyComesFirst)
{
    const auto expired = FakeReply::json({ { "code", 1002 }, { "msg", "登录已过期，请重新登录" } });
    env.server().route("game/getdetail", [&](const platform::testing::FakeRequest& request) {
        return request.hasField("token") ? expired : FakeReply::json(success(nativeGame()));
    });
    env.server().route("user/userinfo", expired);
    for (const bool detailFirst : { true, false }) {
        SCOPED_TRACE(detailFirst ? "the detail's 1002 first" : "another request's 1002 first");
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-lapsed" }, { "user_id", "10001" } });
        ui.pump();
        env.server().clearRequests();
        env.server().setHoldsReplies(true);
        RequestHttpEngine::requestForkUserUserInfo();
        auto detail = open();
        env.server().deliverHeldReply(detailFirst ? "game/getdetail" : "user/userinfo", 0);
        ui.pump();
        while (env.server().heldReplyCount() > 0) {
            env.server().deliverHeldReply(0);
            ui.pump();
        }
        env.server().setHoldsReplies(false);
        EXPECT_THAT(shownToasts(ui), ::testing::ElementsAre("登录已过期，请重新登录"));
        ui.advance(1);
        EXPECT_EQ(ui.topScreen(), detail.get());
        EXPECT_EQ(detail->titleLab->text(), "剑侠风云");
        const auto asked = sent("game/getdetail");
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].field("token"), "tk-lapsed");
        EXPECT_FALSE(asked[1].hasField("token"));
        EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
        navigation->popToRootViewController(false);
        ui.advance(1);
    }
}

TEST_F(GameDetailPageTest, FromTheAdvertAFailedDetailInstallsTheTabBarFirstAndAGonePageDoesNothing)
{
    env.server().route("game/getdetail", FakeReply::json({ { "code", 0 }, { "msg", "该游戏已下架" } }));
    std::vector<std::string> seen;
    std::shared_ptr<JOVGameDetailVC> detail;
    detail = openFromAdvert([&] { seen.push_back(ui.topScreen() == detail.get() ? "block while shown" : "block after pop"); });
    ui.advance(0.5);
    EXPECT_EQ(seen, std::vector<std::string> { "block while shown" });
    EXPECT_EQ(ui.topScreen(), opener.get());

    // Taken off its stack before the half second is over: the page neither runs the block nor pops.
    seen.clear();
    auto third = std::make_shared<JOVBaseViewController>();
    navigation->pushViewController(third, false);
    detail = openFromAdvert([&] { seen.push_back("block"); });
    navigation->setViewControllers({ opener, third }, false);
    ui.advance(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ui.topScreen(), third.get());
}

TEST_F(GameDetailPageTest, AnOrdinaryPageSwipesBackAndItsBackButtonOnlyPops)
{
    int runs = 0;
    auto detail = open();
    detail->setBlock([&runs] { ++runs; });
    EXPECT_TRUE(navigation->isInteractivePopEnabled());
    ASSERT_TRUE(ui.tapTextOrName("detalis_bar_btn_back"));
    EXPECT_EQ(ui.topScreen(), opener.get());
    EXPECT_EQ(runs, 0);

    open();
    ASSERT_TRUE(ui.swipeBack());
    EXPECT_EQ(ui.topScreen(), opener.get());
}

TEST_F(GameDetailPageTest, APageFromTheLaunchAdvertLeavesOnlyByItsBackButtonAfterItsBlock)
{
    std::vector<std::string> seen;
    std::shared_ptr<JOVGameDetailVC> detail;
    detail = openFromAdvert([&] { seen.push_back(ui.topScreen() == detail.get() ? "block while shown" : "block after pop"); });
    EXPECT_FALSE(navigation->isInteractivePopEnabled());
    EXPECT_FALSE(ui.swipeBack());
    EXPECT_EQ(ui.topScreen(), detail.get());

    // A page over it may be swiped away; back on the detail page the swipe is off again.
    auto over = std::make_shared<JOVBaseViewController>();
    navigation->pushViewController(over, false);
    EXPECT_TRUE(navigation->isInteractivePopEnabled());
    ASSERT_TRUE(ui.swipeBack());
    EXPECT_EQ(ui.topScreen(), detail.get());
    EXPECT_FALSE(navigation->isInteractivePopEnabled());

    ASSERT_TRUE(ui.tap(*detail->backBtn));
    EXPECT_EQ(seen, std::vector<std::string> { "block while shown" });
    EXPECT_EQ(ui.topScreen(), opener.get());
    EXPECT_TRUE(navigation->lastTransitionAnimated());
    EXPECT_TRUE(navigation->isInteractivePopEnabled());

    // Without a block it still goes back.
    detail = openFromAdvert({});
    ASSERT_TRUE(ui.tap(*detail->backBtn));
    EXPECT_EQ(ui.topScreen(), opener.get());
}

TEST_F(GameDetailPageTest, CollectNeedsALoginAndTheIconFollowsOnlyTheFreshRecord)
{
    auto detail = open();
    ASSERT_TRUE(ui.tap(*detail->collectBtn));
    EXPECT_EQ(ui.topScreen()->className(), "JOVLoginVC");
    EXPECT_TRUE(sent("game/collect_option").empty());
    navigation->popViewController(false);

    logIn();
    answer("game/collect_option", success({}, "收藏成功"));
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(*detail->collectBtn));
    ASSERT_TRUE(ui.tap(*detail->collectBtn));
    ASSERT_EQ(sent("game/collect_option").size(), 1u) << "a second tap before the answer would toggle it back";
    EXPECT_EQ(sent("game/collect_option")[0].field("game_id"), "1001");
    auto collected = nativeGame();
    collected["is_collect"] = "1";
    answerDetail(collected);
    env.server().deliverHeldReply(0);
    ui.pump();
    // The toast comes with the reply; the icon waits for the record asked for again.
    EXPECT_EQ(toastText(), "收藏成功");
    EXPECT_FALSE(detail->collectBtn->isSelected());
    ASSERT_EQ(sent("game/getdetail").size(), 2u);
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_TRUE(detail->collectBtn->isSelected());

    // A refusal toasts and asks for nothing more.
    env.server().setHoldsReplies(false);
    ui.advance(1);
    answer("game/collect_option", { { "code", 0 }, { "msg", "操作太频繁" } });
    ASSERT_TRUE(ui.tap(*detail->collectBtn));
    EXPECT_EQ(toastText(), "操作太频繁");
    EXPECT_EQ(sent("game/getdetail").size(), 2u);
    EXPECT_TRUE(detail->collectBtn->isSelected());
    ui.advance(1);

    // The toggle is made and its answer lost: only the record asked for again tells, and the icon
    // follows it; a toggle made is told by the icon alone.
    env.server().route("game/collect_option", [&](const platform::testing::FakeRequest&) {
        answerDetail(nativeGame());
        return platform::testing::FakeReply::transportFailure(platform::net::TransportError::Kind::timedOut, "The request timed out.");
    });
    ASSERT_TRUE(ui.tap(*detail->collectBtn));
    ui.pump();
    EXPECT_EQ(toastText(), "");
    EXPECT_EQ(sent("game/getdetail").size(), 3u);
    EXPECT_FALSE(detail->collectBtn->isSelected());
}

// A collect toggle whose answer was lost: only the record asked for again tells whether it was made,
// and until it is in a tap toggles nothing more. Whatever that record brings, a failure included, the
// user stays on the game page; the icon follows what the server holds, and the lost answer is told
// only when the record does not show the toggle made.
TEST_F(GameDetailPageTest, ACollectWhoseAnswerWasLostKeepsThePageAndTogglesNothingMoreUntilTheRecordIsIn)
{
    logIn();
    for (const auto& lost : lostAnswers()) {
        for (const bool made : { true, false }) {
            for (const bool recordComes : { true, false }) {
                SCOPED_TRACE(lost.what + (made ? ", made" : ", not made") + (recordComes ? "" : ", the record lost too"));
                answerDetail(nativeGame());
                auto detail = open();
                ASSERT_FALSE(detail->collectBtn->isSelected());
                env.server().route("game/collect_option", [&](const platform::testing::FakeRequest&) {
                    auto game = nativeGame();
                    game["is_collect"] = made ? "1" : "0";
                    if (recordComes)
                        answerDetail(game);
                    else
                        env.server().route("game/getdetail", lost.reply);
                    return lost.reply;
                });
                env.server().setHoldsReplies(true);
                ASSERT_TRUE(ui.tap(*detail->collectBtn));
                env.server().deliverHeldReply("game/collect_option", 0);
                ui.pump();
                EXPECT_EQ(toastText(), "") << "nothing is told before the record";
                ASSERT_EQ(env.server().heldReplyCount("game/getdetail"), 1u);
                ASSERT_TRUE(ui.tap(*detail->collectBtn));
                EXPECT_EQ(sent("game/collect_option").size(), 1u) << "a second tap toggles nothing while the outcome is unknown";

                env.server().deliverHeldReply("game/getdetail", 0);
                env.server().setHoldsReplies(false);
                ui.pump();
                EXPECT_EQ(detail->collectBtn->isSelected(), made && recordComes);
                EXPECT_EQ(toastText(), made && recordComes ? "" : lost.toast);
                ui.advance(1.5);
                EXPECT_EQ(ui.topScreen(), detail.get()) << "the page stays";
                answerDetail(nativeGame());
                env.server().route("game/collect_option", FakeReply::json(success({}, "收藏成功")));
                ASSERT_TRUE(ui.tap(*detail->collectBtn));
                EXPECT_EQ(sent("game/collect_option").size(), 2u) << "once the record is in, the user may toggle again";
                ui.advance(1.5);
                navigation->popToRootViewController(false);
                env.server().clearRequests();
                ui.pump();
            }
        }
    }
}

TEST_F(GameDetailPageTest, OnlyTheNewestDetailReplyIsApplied)
{
    auto detail = open();
    env.server().setHoldsReplies(true);
    detail->loadMore();
    auto renamed = nativeGame();
    renamed["game_name"] = "剑侠风云·新服";
    renamed["is_collect"] = "1";
    answerDetail(renamed);
    detail->loadMore();
    ASSERT_EQ(env.server().heldReplyCount(), 2u);
    // The newer reply comes first, the older one last.
    env.server().deliverHeldReply(1);
    ui.pump();
    env.server().deliverHeldReply(0);
    ui.pump();
    EXPECT_EQ(detail->titleLab->text(), "剑侠风云·新服");
    EXPECT_TRUE(detail->collectBtn->isSelected());
    EXPECT_EQ(ui.topScreen(), detail.get());
}

TEST_F(GameDetailPageTest, ATabChangeAsksForPageOneOnTheNextTurnAndPullsAskForTheNextPages)
{
    const nlohmann::json ten = nlohmann::json::array({ { { "server_name", "1服" } }, { { "server_name", "2服" } } });
    answer("game/getdetailserver", success(ten));
    auto detail = open();
    strip().clickFunBtn(strip().serverBtn());
    // The tab is chosen at once; its list is asked for on the next turn of the main queue.
    EXPECT_EQ(detail->gameDetailType(), JOVGameDetailVC::servers);
    EXPECT_TRUE(sent("game/getdetailserver").empty());
    ui.pump();
    ASSERT_EQ(sent("game/getdetailserver").size(), 1u);
    const auto first = sent("game/getdetailserver")[0];
    EXPECT_EQ(first.field("game_id"), "1001");
    EXPECT_EQ(first.field("page"), "1");
    EXPECT_EQ(first.field("limit"), "10");
    EXPECT_EQ(detail->serverDataArr().size(), 2u);

    // Each pull asks for the next page and the record again; an empty page moves the cursor on too.
    answer("game/getdetailserver", success(nlohmann::json::array({ { { "server_name", "3服" } } })));
    detail->loadMore();
    ui.pump();
    answer("game/getdetailserver", success(nlohmann::json::array()));
    detail->loadMore();
    ui.pump();
    const auto asked = sent("game/getdetailserver");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].field("page"), "2");
    EXPECT_EQ(asked[2].field("page"), "3");
    EXPECT_EQ(sent("game/getdetail").size(), 3u);
    EXPECT_EQ(detail->serverDataArr().size(), 3u);
    EXPECT_FALSE(detail->tableView->loadMoreFooter()->isRefreshing());

    // Another tab starts its own list from page 1 and replaces it.
    answer("game/getdetailarticle", success(nlohmann::json::array({ { { "post_title", "公告" } } })));
    chooseTab(&JOVSectionHeaderView::articleBtn);
    ASSERT_EQ(sent("game/getdetailarticle").size(), 1u);
    EXPECT_EQ(sent("game/getdetailarticle")[0].field("page"), "1");
}

TEST_F(GameDetailPageTest, AFailedOrStaleListReplyChangesNothingAndAFailedPullIsAskedAgain)
{
    answer("game/getdetailgift", success(nlohmann::json::array({ { { "gift_id", "1" } } })));
    auto detail = open();
    chooseTab(&JOVSectionHeaderView::giftBtn);
    ASSERT_EQ(detail->giftDataArr().size(), 1u);

    // A refused page 2 keeps the list; the next pull asks for page 2 again.
    answer("game/getdetailgift", { { "code", 0 }, { "msg", "no" } });
    detail->loadMore();
    ui.pump();
    EXPECT_EQ(detail->giftDataArr().size(), 1u);
    EXPECT_EQ(toastText(), "");
    answer("game/getdetailgift", success(nlohmann::json::array({ { { "gift_id", "2" } } })));
    detail->loadMore();
    ui.pump();
    const auto asked = sent("game/getdetailgift");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].field("page"), "2");
    ASSERT_EQ(detail->giftDataArr().size(), 2u);

    // A refused first page leaves the list as it was, too.
    answer("game/getdetailgift", { { "code", 0 } });
    chooseTab(&JOVSectionHeaderView::featuresBtn);
    chooseTab(&JOVSectionHeaderView::giftBtn);
    EXPECT_EQ(detail->giftDataArr().size(), 2u);

    // A reply to a page asked for before the list started over is dropped, even when it comes last.
    env.server().setHoldsReplies(true);
    answer("game/getdetailgift", success(nlohmann::json::array({ { { "gift_id", "old" } } })));
    detail->loadMore();
    answer("game/getdetailgift", success(nlohmann::json::array({ { { "gift_id", "new" } } })));
    chooseTab(&JOVSectionHeaderView::featuresBtn);
    chooseTab(&JOVSectionHeaderView::giftBtn);
    while (env.server().heldReplyCount() > 0) {
        env.server().deliverHeldReply(env.server().heldReplyCount() - 1);
        ui.pump();
    }
    ASSERT_EQ(detail->giftDataArr().size(), 1u);
    EXPECT_EQ(detail->giftDataArr()[0].gift_id, Text("new"));
}

// 礼包 -> 开服 -> 礼包 while the gift list is on its way (or after it failed), then a scroll: the table
// shows the gift tab's own list from the moment the tab is chosen, never the server rows at gift row
// numbers, and a tap opens the pack it shows.
TEST_F(GameDetailPageTest, AChosenTabShowsItsOwnListAtOnceWhileItsReplyIsLateOrFailed)
{
    struct Case {
        const char* name;
        bool fails;
    };
    for (const auto& [name, fails] : { Case { "late", false }, Case { "failed", true } }) {
        SCOPED_TRACE(name);
        navigation->popToRootViewController(false);
        answer("game/getdetailgift", success(nlohmann::json::array({ { { "gift_id", "71" }, { "giftbag_name", "新手礼包" } } })));
        nlohmann::json servers = nlohmann::json::array();
        for (int i = 0; i < 12; ++i)
            servers.push_back({ { "server_name", std::to_string(i + 1) + "服" }, { "start_time", "1700000000" } });
        answer("game/getdetailserver", success(servers));
        auto detail = open();
        chooseTab(&JOVSectionHeaderView::giftBtn);
        chooseTab(&JOVSectionHeaderView::serverBtn);
        ASSERT_EQ(detail->serverDataArr().size(), 12u);
        ASSERT_TRUE(ui.scrollTo(*detail->tableView, { 0, detail->tableView->contentSize().height }));

        env.server().setHoldsReplies(true);
        answer("game/getdetailgift", fails ? nlohmann::json { { "code", 0 }, { "msg", "no" } } : success(nlohmann::json::array()));
        chooseTab(&JOVSectionHeaderView::giftBtn);
        // The gift tab shows the pack it had before its new list comes, in a gift row of its own.
        EXPECT_EQ(detail->tableView->rowCount(0), 1);
        ASSERT_TRUE(ui.scrollTo(*detail->tableView, { 0, 0 }));
        ASSERT_TRUE(ui.scrollTo(*detail->tableView, { 0, detail->tableView->contentSize().height }));
        ASSERT_TRUE(ui.scrollTo(*detail->tableView, { 0, 0 }));
        for (auto* cell : detail->tableView->visibleCells())
            EXPECT_NE(dynamic_cast<JOVGiftTableViewCell*>(cell), nullptr) << cell->describe();
        EXPECT_EQ(ui.findText("1服"), nullptr) << ui.outline();
        ASSERT_NE(ui.findText("新手礼包"), nullptr) << ui.outline();
        ASSERT_TRUE(ui.tapText("新手礼包"));
        auto* pack = dynamic_cast<JOVGiftDetailVC*>(navigation->topViewController());
        ASSERT_NE(pack, nullptr) << ui.outline();
        EXPECT_EQ(pack->gift_id(), "71");
        navigation->popViewController(false);
        ui.pump();

        while (env.server().heldReplyCount() > 0) {
            env.server().deliverHeldReply(0);
            ui.pump();
        }
        env.server().setHoldsReplies(false);
        // The pack's own page left its failure toast behind (its list is not answered here).
        ui.advance(5);
        ASSERT_TRUE(ui.scrollTo(*detail->tableView, { 0, detail->tableView->contentSize().height }));
        EXPECT_EQ(detail->tableView->rowCount(0), 1);
        EXPECT_EQ(ui.findText("1服"), nullptr) << ui.outline();
    }
}

TEST_F(GameDetailPageTest, ShareMyGamesAndCommentsOpenTheirScreensTheLastTwoOnlyLoggedIn)
{
    auto detail = open();
    ASSERT_TRUE(ui.tap(*detail->shareBtn));
    auto* share = ui.find<JOVShareView>();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->titleStr(), "剑侠风云");
    EXPECT_EQ(share->iconStr(), "http://box.example/icon.png");
    EXPECT_EQ(share->contentStr(), "御剑江湖");
    EXPECT_EQ(share->game_id(), "1001");
    ASSERT_TRUE(ui.tapText("取消"));
    EXPECT_EQ(ui.find<JOVShareView>(), nullptr);

    ASSERT_TRUE(ui.tap(*detail->myGameBtn));
    EXPECT_EQ(ui.topScreen()->className(), "JOVLoginVC");
    navigation->popViewController(false);
    ASSERT_TRUE(ui.tap(*detail->commentBtn));
    EXPECT_EQ(ui.topScreen()->className(), "JOVLoginVC");
    navigation->popViewController(false);
    EXPECT_EQ(ui.find<JOVCusCommentListView>(), nullptr);

    logIn();
    ASSERT_TRUE(ui.tap(*detail->commentBtn));
    auto* comments = ui.find<JOVCusCommentListView>();
    ASSERT_NE(comments, nullptr);
    EXPECT_EQ(comments->game_id(), "1001");
    EXPECT_EQ(comments->frame(), platform::core::Application::current().keyWindow()->bounds());
    ASSERT_TRUE(ui.tapTextOrName("sp_comment_btn_close"));
    ui.advance(JOVCusCommentListView::hideDuration);
    EXPECT_EQ(ui.find<JOVCusCommentListView>(), nullptr);
    ASSERT_TRUE(ui.tap(*detail->myGameBtn));
    EXPECT_NE(dynamic_cast<JOVMyGameVC*>(ui.topScreen()), nullptr);
    EXPECT_TRUE(navigation->lastTransitionAnimated());
}
