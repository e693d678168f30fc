/*
 * Drives the grid of liked videos, and the player opened from it, with canned server replies and
 * simulated touches. A test routes a reply with answer(), puts the grid up with open(), which
 * sends the first request, and then causes more requests by pulls, posted notifications or a login
 * change. ui.pump() comes before the checks, so that what was set off has run. The checks read the
 * grid's records, the count of requests and what the window shows; the player tests start from a
 * tap on the third cell.
 */
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "game/JOVGameDetailVC.h"
#include "platform/core/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/testing/FakeServer.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/video/VideoScreenTest.h"
#include "video/JOVFollowBaseView.h"
#include "video/JOVFollowBaseViewCell.h"
#include "video/JOVFollowViewController.h"
#include "video/JOVVideoControlView.h"
#include "video/JOVVideoView.h"
#include "video/QHDanmuManager.h"
#include "video/QHDanmuView.h"
#include "web/JOVShareView.h"

#include <gmock/gmock.h>

using namespace video_test;
using namespace design;
using platform::core::NotificationCenter;
using platform::testing::FakeReply;
using platform::ui::IndexPath;
using ::testing::ElementsAre;

namespace {

class LikedVideosTest : public VideoScreenTest {
protected:
    // The grid where the video tab puts it, over the first tab's screen.
    void open()
    {
        // Top and height add up to the screen height - 88 + h(170) - h(130) + h(40): the two 44s
        // cancel out, so a change to one of them alone moves the bottom edge.
        const auto screen = JOVDeviceFacts::screenBounds();
        grid = show(platform::ui::View::make<JOVFollowBaseView>(platform::graphics::Rect { 0, 44 + h(170), screen.width(),
            screen.height() - (44 + h(130)) - 88 + h(40) }));
    }
    // Sets what later requests get, wrapped with code 200. It has to come before open(), whose
    // request goes out at once.
    void answer(const nlohmann::json& list) { env.server().route(JOVFollowBaseView::listPath, FakeReply::json(reply(200, list))); }
    // Counts from the start of the test, not from the last open(), so a test that opens several
    // grids compares with an earlier count.
    std::size_t requests() { return env.server().requestsTo(JOVFollowBaseView::listPath).size(); }
    std::vector<std::string> games() const
    {
        // Read from the grid's records, not its cells, so videos scrolled out of view count too.
        std::vector<std::string> ids;
        for (const auto& item : grid->itemsMutListArr())
            ids.push_back(item.game_id.str());
        return ids;
    }
    JOVFollowBaseViewCell& cell(int item)
    {
        // A cell that is not on screen ends the test with an exception here, rather than with a
        // null reference in the caller.
        auto* shown = dynamic_cast<JOVFollowBaseViewCell*>(grid->collectionView().cellForItemAt(IndexPath(0, item)));
        if (!shown)
            throw std::logic_error("no cell shown at that item");
        return *shown;
    }
    // Null unless the player is the top screen of the first tab, which serves both to check that
    // it opened and that it has gone.
    JOVFollowViewController* playerScreen() const { return dynamic_cast<JOVFollowViewController*>(firstTab->topViewController()); }
    // Opens the player from the third of four liked videos.
    JOVFollowViewController& openPlayerAtThird()
    {
        auto list = videos(4);
        // Taken by reference, so the fields land in the list that is sent. They derive from each
        // record: the third gets icon-1003.png and a text starting with its own name, so a share
        // sheet filled from another record would show.
        for (auto& each : list) {
            each["icon"] = "http://img.example/icon-" + each["game_id"].get<std::string>() + ".png";
            each["features"] = each["game_name"].get<std::string>() + "，值得一玩";
        }
        answer(list);
        open();
        EXPECT_TRUE(ui.tap(cell(2)));
        // Callers expect the video to be running on return, so the clock moves on by the player's
        // own start delay.
        ui.advance(JOVVideoView::startDelay);
        if (!playerScreen())
            throw std::logic_error("the player did not open");
        return *playerScreen();
    }

    // Null until open(); a second open() replaces it.
    std::shared_ptr<JOVFollowBaseView> grid;
};

} // namespace

TEST_F(LikedVideosTest, ABadOrEmptyReplyShowsTheNoticeOverTheEmptiedGridWhichAPullAsksAgain)
{
    struct Case {
        const char* name;
        FakeReply reply;
    };
    // Four ways to come back without a usable list. The third carries two videos inside an object,
    // which must not be dug out and shown.
    const Case cases[] = {
        { "an empty list", FakeReply::json(reply(200, nlohmann::json::array())) },
        { "a transport failure", FakeReply::transportFailure() },
        { "an object for the list", FakeReply::json(reply(200, { { "list", videos(2) } })) },
        { "no JSON", FakeReply::text("<html>") },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Two videos first: a grid that was never filled would pass the checks for emptiness
        // without having dropped anything.
        answer(videos(2));
        open();
        ASSERT_EQ(games().size(), 2u);
        EXPECT_TRUE(grid->emptyView().isHidden());
        env.server().route(JOVFollowBaseView::listPath, each.reply);
        // Makes the same grid ask again, now against the bad reply.
        NotificationCenter::current().post(JOVVideoControlView::kGameGameFollowNotification);
        ui.pump();
        EXPECT_TRUE(games().empty());
        EXPECT_FALSE(grid->emptyView().isHidden());
        // The grid has to stay visible beneath the notice, since it is what takes the pull further
        // down.
        EXPECT_FALSE(grid->collectionView().isHidden());
        EXPECT_EQ(grid->collectionView().itemCount(0), 0);
        EXPECT_NE(ui.findText("暂时没有喜欢的视频哦~"), nullptr);
        EXPECT_NE(ui.findImage("sp_dz_icon_kong"), nullptr);
        // The notice alone tells of the failure; no toast comes on top of it.
        EXPECT_EQ(toast(), "");
        // A pull down over the notice asks again.
        const auto asked = requests();
        answer(videos(1));
        // The drag starts in the middle of the notice and goes 150 down, so it fails if the notice
        // keeps the touch from the grid.
        const auto notice = grid->emptyView().frameInWindow();
        ASSERT_TRUE(ui.window().sendDrag({ notice.midX(), notice.midY() }, { notice.midX(), notice.midY() + 150 }));
        ui.pump();
        EXPECT_EQ(requests(), asked + 1);
        EXPECT_THAT(games(), ElementsAre("1001"));
        EXPECT_TRUE(grid->emptyView().isHidden());
        // The next round opens a grid of its own; this one must not stay on screen to be found or
        // touched in its place.
        grid->removeFromSuperview();
    }
    // A failed code is a failure whatever list comes with it.
    env.server().route(JOVFollowBaseView::listPath, FakeReply::json(reply(500, videos(1), "忙")));
    open();
    EXPECT_TRUE(games().empty());
    EXPECT_FALSE(grid->emptyView().isHidden());
    EXPECT_EQ(toast(), "");
}

TEST_F(LikedVideosTest, TheGridAsksAgainOnEveryPullLikeLoginAndLogOutButNotOnANewUserRecord)
{
    answer(videos(6));
    open();
    EXPECT_EQ(requests(), 1u);
    auto& list = grid->collectionView();
    // Two cells share what w(90) leaves of the window's width, whatever that width is.
    EXPECT_EQ(list.rectForItem(IndexPath(0, 0)).size, (platform::graphics::Size { (ui.window().bounds().width() - w(90)) / 2, h(444) }));
    EXPECT_EQ(list.rectForItem(IndexPath(0, 1)).minY(), list.rectForItem(IndexPath(0, 0)).minY()) << "two columns";

    ASSERT_TRUE(ui.drag(list, 0, 150));
    ui.pump();
    EXPECT_EQ(requests(), 2u);
    EXPECT_FALSE(list.refreshHeader()->isRefreshing());
    EXPECT_TRUE(list.refreshHeader()->automaticallyChangesAlpha());
    // Far more than six videos need, so the drag surely runs past the end and sets off the footer.
    ASSERT_TRUE(ui.drag(list, 0, -3000));
    ui.pump();
    EXPECT_EQ(requests(), 3u);
    EXPECT_FALSE(list.loadMoreFooter()->isRefreshing());

    // Posted with a sender here and without one in other tests: the grid must react to both.
    NotificationCenter::current().post(JOVVideoControlView::kGameGameFollowNotification, this);
    ui.pump();
    EXPECT_EQ(requests(), 4u);
    // Saving a record with a new nickname is no change of user, so the count stays at 4.
    JOVLoginInfoTools::saveUserInfo({ { "nickname", "玩家" } });
    ui.pump();
    EXPECT_EQ(requests(), 4u);
    // The list is the user's: another login, or none, asks for it again.
    logIn();
    ui.pump();
    EXPECT_EQ(requests(), 5u);
    // Routed before the logout, because the request that the logout sets off should already get
    // the empty list.
    answer(nlohmann::json::array());
    JOVLoginInfoTools::removeLoginInfo();
    ui.pump();
    EXPECT_EQ(requests(), 6u);
    EXPECT_TRUE(games().empty()) << "the last user's likes stay no longer";
    // Holds for the footer's request too: it fetches the whole list again, not a next page.
    for (const auto& request : env.server().requestsTo(JOVFollowBaseView::listPath))
        EXPECT_FALSE(request.hasField("page"));
}

TEST_F(LikedVideosTest, OnlyTheReplyToTheNewestRequestIsShown)
{
    // Set before open(), or the first reply would arrive at once and there would be nothing to
    // overtake.
    env.server().setHoldsReplies(true);
    answer(videos(3));
    open();
    // A like since: the list without the newest like must not come back after the one with it.
    answer(videos(4));
    NotificationCenter::current().post(JOVVideoControlView::kGameGameFollowNotification);
    ui.pump();
    ASSERT_EQ(env.server().heldReplyCount(JOVFollowBaseView::listPath), 2u);
    // Held replies are numbered from the oldest, so 1 is the list of four. The list of three
    // follows as a latecomer and must be dropped.
    env.server().deliverHeldReply(JOVFollowBaseView::listPath, 1);
    ui.pump();
    env.server().deliverHeldReply(JOVFollowBaseView::listPath, 0);
    ui.pump();
    EXPECT_EQ(games().size(), 4u);
}

TEST_F(LikedVideosTest, PullsWhileTheListIsOnItsWayAskNothingMoreButALikeDoes)
{
    env.server().setHoldsReplies(true);
    answer(videos(3));
    open();
    auto& list = grid->collectionView();
    // Six pulls, three at each end, while the first reply is held. None may send a request, and
    // each indicator must stop although no reply has come.
    for (int pull = 0; pull < 3; ++pull) {
        ASSERT_TRUE(ui.drag(list, 0, 150));
        ui.pump();
        ASSERT_TRUE(ui.drag(list, 0, -3000));
        ui.pump();
    }
    EXPECT_EQ(requests(), 1u);
    EXPECT_FALSE(list.refreshHeader()->isRefreshing());
    EXPECT_FALSE(list.loadMoreFooter()->isRefreshing());
    // A like changes the list: it is asked for again even while the older list is on its way.
    answer(videos(4));
    NotificationCenter::current().post(JOVVideoControlView::kGameGameFollowNotification);
    ui.pump();
    EXPECT_EQ(requests(), 2u);
    // Delivering a reply takes it out of the queue, so the newer one moves up and is index 0 in
    // the next delivery as well.
    env.server().deliverHeldReply(JOVFollowBaseView::listPath, 0);
    ui.pump();
    // The older reply is in, the newer one not yet: a pull still waits for it.
    ASSERT_TRUE(ui.drag(list, 0, 150));
    ui.pump();
    EXPECT_EQ(requests(), 2u);
    env.server().deliverHeldReply(JOVFollowBaseView::listPath, 0);
    ui.pump();
    EXPECT_EQ(games().size(), 4u);
    // Once it came, a pull asks again.
    ASSERT_TRUE(ui.drag(list, 0, 150));
    ui.pump();
    EXPECT_EQ(requests(), 3u);
}

TEST_F(LikedVideosTest, ACellShowsItsCoverNameAndPlayersOrDownloads)
{
    // The wording hangs on sdk_version: "3" gives 98300人在玩, people playing, while the empty one
    // below gives 125800人下载, downloads.
    auto h5 = video("1002");
    h5["sdk_version"] = "3";
    h5["dow_num"] = "98300";
    h5["game_type_name"] = "休闲益智";
    auto native = video("1001");
    native["dow_num"] = "125800";
    native["sdk_version"] = "";
    native["video_cover"] = "http://img.example/cover-1001.png";
    auto failing = video("1003");
    // No picture is routed for this address, so the cell must be left with its grey background.
    failing["video_cover"] = "http://img.example/missing.png";
    env.server().route("cover-1001.png",
        FakeReply::bytes(*platform::graphics::Image::filled(6, 6, platform::graphics::Color::fromRGB(0xE8553D))->pngData(), "image/png"));
    answer(nlohmann::json::array({ native, h5, failing }));
    open();
    EXPECT_EQ(cell(0).game_nameLab().text(), "游戏1001");
    EXPECT_EQ(cell(0).game_type_nameLab().text(), "角色扮演 | 125800人下载");
    EXPECT_EQ(cell(1).game_type_nameLab().text(), "休闲益智 | 98300人在玩");
    EXPECT_NE(cell(0).iconImgView().image(), nullptr);
    EXPECT_EQ(cell(2).iconImgView().image(), nullptr);
    EXPECT_EQ(cell(2).iconImgView().backgroundColor(), hex("#E2E2E2"));

    // Every cell shows a picture; then a reused one, given a record whose cover is no web address,
    // forgets the picture it showed.
    answer(nlohmann::json::array({ native, native, native }));
    NotificationCenter::current().post(JOVVideoControlView::kGameGameFollowNotification);
    ui.pump();
    for (int item = 0; item < 3; ++item)
        ASSERT_NE(cell(item).iconImgView().image(), nullptr);
    auto withoutCover = video("1005");
    withoutCover["video_cover"] = "covers/1005.png";
    answer(nlohmann::json::array({ withoutCover }));
    NotificationCenter::current().post(JOVVideoControlView::kGameGameFollowNotification);
    ui.pump();
    // Shows that the new record has reached the cell; without this, a missing picture would prove
    // little.
    EXPECT_EQ(cell(0).game_nameLab().text(), "游戏1005");
    EXPECT_EQ(cell(0).iconImgView().image(), nullptr);
}

TEST_F(LikedVideosTest, TheThirdCellOpensThePlayerAtItsPlaceInTheWholeListAndPlaysAtOnce)
{
    auto& screen = openPlayerAtThird();
    EXPECT_EQ(screen.dataArr().size(), 4u);
    // Index 2 counts from 0 in the full list of four: the player gets the whole list and a place
    // in it, not just the tapped video.
    EXPECT_EQ(screen.index(), 2);
    auto& pager = screen.videoView();
    EXPECT_EQ(pager.currentPlayIndex(), 2);
    EXPECT_EQ(pager.playerIndex(), 1);
    EXPECT_EQ(player().calls().back(), "start http://127.0.0.1/videos/1003.webm");
    EXPECT_TRUE(player().isPlaying());
    EXPECT_DOUBLE_EQ(pager.frame().minY(), 44);
    EXPECT_DOUBLE_EQ(pager.frame().maxY(), ui.window().bounds().height());
    EXPECT_EQ(screen.view()->backgroundColor(), hex("#000000"));
    EXPECT_EQ(screen.bNaviView->backgroundColor(), hex("#000000"));
}

TEST_F(LikedVideosTest, ThePlayerShowsTheStatusBarLightOverItsBlackBar)
{
    // As the video tab goes, the window turns light again; the player's bar stays black.
    ui.window().setOverrideUserInterfaceStyle(platform::ui::InterfaceStyle::light);
    openPlayerAtThird();
    ui.pump();
    // At scale 1 a pixel is a point, so the status bar's frame can be used on the picture as it
    // is.
    const auto shot = platform::ui::Renderer::render(ui.window(), 1);
    const auto bar = ui.window().statusBarFrame();
    // A bar without height would leave no area to look at, and the ink check would say nothing.
    ASSERT_GT(bar.height(), 0);
    // The right half, with the signal, Wi-Fi and battery: the back button lies over the left one.
    const platform::graphics::Rect marks { bar.midX(), bar.y(), bar.width() / 2, bar.height() };
    EXPECT_TRUE(inkOnDark(*shot, marks, platform::graphics::Color::white()));
}

TEST_F(LikedVideosTest, CommentsStartShownInThePlayerEvenWhenTheTabTurnedThemOff)
{
    // Posted before the player exists: the new screen must start with comments shown regardless.
    NotificationCenter::current().post(JOVVideoView::kCommentsButtonStatus, nullptr, { { "status", "0" } });
    auto& pager = openPlayerAtThird().videoView();
    EXPECT_TRUE(pager.canShowCommentsView());
    ASSERT_NE(pager.danmuManager().danmuView(), nullptr);
    EXPECT_FALSE(pager.danmuManager().danmuView()->isHidden());
}

TEST_F(LikedVideosTest, ShareOpensTheGamesShareSheetAndDetailPausesUntilTheScreenIsBack)
{
    // The page asks for a login before it shares.
    logIn();
    openPlayerAtThird();
    ASSERT_TRUE(ui.tapTextOrName("sp_btn_share"));
    auto* sheet = ui.find<JOVShareView>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleStr(), "游戏1003");
    EXPECT_EQ(sheet->iconStr(), "http://img.example/icon-1003.png");
    EXPECT_EQ(sheet->contentStr(), "游戏1003，值得一玩");
    EXPECT_EQ(sheet->game_id(), "1003");
    // The sheet has to go before the next tap, which is meant for the page under it.
    sheet->clickExitBtn();
    ui.pump();

    ASSERT_TRUE(ui.tapText("游戏1003"));
    auto* detail = dynamic_cast<JOVGameDetailVC*>(firstTab->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->game_id(), "1003");
    EXPECT_FALSE(player().isPlaying());
    // Popped without animation, so the player is the top screen again straight away and playback
    // can be checked after one pump.
    firstTab->popViewController(false);
    ui.pump();
    EXPECT_TRUE(player().isPlaying());
}

TEST_F(LikedVideosTest, BackPopsThePlayerWhichLetsItsVideoGo)
{
    openPlayerAtThird();
    // Fetched before going back, since its state is checked once the screen has gone.
    auto made = env.videoPlayers().lastPlayer();
    ASSERT_TRUE(ui.tapTextOrName("detalis_bar_btn_back"));
    // Gives the pop a second to finish before the top screen is checked.
    ui.advance(1);
    EXPECT_EQ(playerScreen(), nullptr);
    EXPECT_FALSE(made->isPlaying());
    EXPECT_FALSE(made->isStarted());
}
