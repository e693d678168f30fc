#include "foundation/store/JOVLoginInfoTools.h"
#include "game/JOVGameDetailVC.h"
#include "platform/testing/FakeServer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "platform/ui/ScrollView.h"
#include "tests/video/VideoScreenTest.h"
#include "video/JOVTabVideoVC.h"
#include "video/JOVVideoBaseView.h"
#include "video/JOVVideoControlView.h"
#include "video/JOVVideoView.h"
#include "web/JOVWkWebViewVC.h"

#include <gmock/gmock.h>

#include <map>

using namespace video_test;
using platform::testing::FakeReply;
using ::testing::ElementsAre;

namespace {

class VideoBaseViewTest : public VideoScreenTest {
protected:
    VideoBaseViewTest()
    {
        // Each page answers what the test put there when its request was sent; replies wait until the
        // test delivers them, in any order.
        env.server().route(JOVVideoBaseView::listPath, [this](const platform::testing::FakeRequest& request) {
            const auto page = pages.find(request.field("page"));
            return page == pages.end() ? FakeReply::json(reply(200, nlohmann::json::array())) : page->second;
        });
        env.server().setHoldsReplies(true);
    }

    void open() { feed = show(JOVVideoBaseView::init()); }
    // Delivers the reply that has waited longest, or the one at `held`.
    void deliver(std::size_t held = 0)
    {
        env.server().deliverHeldReply(held);
        ui.pump();
    }
    std::vector<std::string> askedPages()
    {
        std::vector<std::string> asked;
        for (const auto& request : env.server().requestsTo(JOVVideoBaseView::listPath)) {
            EXPECT_EQ(request.field("limit"), "10");
            asked.push_back(request.field("page"));
        }
        return asked;
    }
    std::vector<std::string> games() const
    {
        std::vector<std::string> ids;
        for (const auto& item : feed->itemsMutListArr())
            ids.push_back(item.game_id.str());
        return ids;
    }
    // A finger across most of the page, and the start's wait.
    void swipe(bool up)
    {
        auto& pager = feed->videoView().scrollView();
        ASSERT_TRUE(ui.drag(pager, 0, (up ? -0.6 : 0.6) * pager.bounds().height()));
        ui.advance(JOVVideoView::startDelay);
    }
    // What the pager's notice says on arrival at a video.
    void pagerAsks(int page, int index)
    {
        feed->videoView().setPage(page);
        platform::core::NotificationCenter::current().post(JOVVideoView::kReloadWithScrollViewDidEnd, &feed->videoView(),
            { { "page", std::to_string(page) }, { "index", std::to_string(index) } });
    }

    std::map<std::string, FakeReply> pages;
    std::shared_ptr<JOVVideoBaseView> feed;
};

} // namespace

TEST_F(VideoBaseViewTest, TheFirstPageIsLaidOutAtTheStartWithItsFirstVideoWaitingPaused)
{
    pages["1"] = FakeReply::json(reply(200, videos(10)));
    open();
    EXPECT_THAT(askedPages(), ElementsAre("1"));
    EXPECT_TRUE(feed->emptyView().isHidden());
    deliver();
    EXPECT_EQ(games().size(), 10u);
    EXPECT_FALSE(feed->videoView().isHidden());
    EXPECT_EQ(feed->videoView().videos().size(), 10u);
    ui.advance(JOVVideoView::startDelay);
    EXPECT_EQ(player().url(), "http://127.0.0.1/videos/1001.webm");
    EXPECT_FALSE(player().isPlaying());
    EXPECT_FALSE(feed->videoView().topView().playBtn().isHidden());
    ui.screenshotNamed("video-feed");
}

TEST_F(VideoBaseViewTest, TheNextPageIsAppendedAndPageOneReplacesTheList)
{
    pages["1"] = FakeReply::json(reply(200, videos(10)));
    pages["2"] = FakeReply::json(reply(200, videos(10, 2001)));
    open();
    deliver();
    pagerAsks(2, 9);
    EXPECT_THAT(askedPages(), ElementsAre("1", "2"));
    deliver();
    EXPECT_EQ(games().size(), 20u);
    EXPECT_EQ(games()[10], "2001");
    // Laid out again where the notice stood: the tenth video in the middle page.
    EXPECT_EQ(feed->videoView().currentPlayId(), "1010");
    EXPECT_EQ(feed->videoView().currentPlayView(), &feed->videoView().ctrView());
    EXPECT_EQ(feed->videoView().scrollView().contentOffset().y, feed->videoView().scrollView().bounds().height());

    pages["1"] = FakeReply::json(reply(200, videos(3, 3001)));
    pagerAsks(1, 0);
    deliver();
    EXPECT_THAT(games(), ElementsAre("3001", "3002", "3003"));
    EXPECT_EQ(feed->videoView().currentPlayId(), "3001");
    EXPECT_EQ(feed->page(), "1");
}

TEST_F(VideoBaseViewTest, AnEmptyOrFailedFirstPageShowsTheNoticeOverAPagerThatAPullAsksAgain)
{
    const FakeReply answers[] = { FakeReply::json(reply(200, nlohmann::json::array())), FakeReply::json(reply(0, {}, "失败")),
        FakeReply::json(reply(200, { { "list", 1 } })), FakeReply::transportFailure() };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.body);
        pages["1"] = answer;
        if (!feed)
            open();
        else
            pagerAsks(1, 0);
        deliver();
        EXPECT_FALSE(feed->emptyView().isHidden());
        EXPECT_NE(ui.findText(JOVVideoBaseView::emptyText), nullptr);
        EXPECT_EQ(toast(), "");
        // The pager stays under the notice, without a page or a video of the list that went.
        auto& pager = feed->videoView();
        EXPECT_FALSE(pager.isHidden());
        EXPECT_TRUE(pager.videos().empty());
        EXPECT_TRUE(pager.topView().isHidden());
        EXPECT_EQ(pager.ctrView().superview(), nullptr);
        ui.advance(1);
        if (auto made = env.videoPlayers().lastPlayer()) {
            EXPECT_FALSE(made->isStarted());
            EXPECT_EQ(made->prepared(), "");
        }

        // A pull down over the notice asks for page 1 again, and a full page brings the videos back.
        const auto asked = askedPages().size();
        pages["1"] = FakeReply::json(reply(200, videos(1)));
        const auto notice = feed->emptyView().frameInWindow();
        ASSERT_TRUE(ui.window().sendDrag({ notice.midX(), notice.midY() }, { notice.midX(), notice.midY() + 300 }));
        ui.pump();
        ASSERT_EQ(askedPages().size(), asked + 1);
        EXPECT_EQ(askedPages().back(), "1");
        deliver();
        EXPECT_TRUE(feed->emptyView().isHidden());
        EXPECT_FALSE(pager.topView().isHidden());
        ui.advance(JOVVideoView::startDelay);
        EXPECT_EQ(player().url(), "http://127.0.0.1/videos/1001.webm");
        // The pull was no swipe: the first video it brought waits paused, like the first of a launch.
        EXPECT_FALSE(player().isPlaying());
        EXPECT_FALSE(pager.topView().playBtn().isHidden());
    }
    pages["1"] = answers[0];
    pagerAsks(1, 0);
    deliver();
    ui.screenshotNamed("video-feed-empty");
}

TEST_F(VideoBaseViewTest, FastSwipesAtTheEndOfTheListAskForEachPageOnce)
{
    pages["1"] = FakeReply::json(reply(200, videos(10)));
    pages["2"] = FakeReply::json(reply(200, videos(10, 2001)));
    pages["3"] = FakeReply::json(reply(200, videos(10, 3001)));
    open();
    deliver();
    for (int video = 1; video < 10; ++video)
        swipe(true);
    ASSERT_EQ(feed->videoView().currentPlayId(), "1010");
    ASSERT_THAT(askedPages(), ElementsAre("1", "2"));
    // Back and forth at the last video while its next page is on its way: nothing more is asked,
    // and the pager counts on from the page on its way.
    for (int again = 0; again < 4; ++again) {
        swipe(false);
        swipe(true);
    }
    EXPECT_EQ(feed->videoView().currentPlayId(), "1010");
    EXPECT_THAT(askedPages(), ElementsAre("1", "2"));
    EXPECT_EQ(feed->videoView().page(), 2);
    deliver();
    EXPECT_EQ(games().size(), 20u);
    EXPECT_EQ(env.server().heldReplyCount(JOVVideoBaseView::listPath), 0u);

    // Once it came, the next arrival at the last video asks for the page after it, once.
    for (int video = 10; video < 20; ++video)
        swipe(true);
    for (int again = 0; again < 3; ++again) {
        swipe(false);
        swipe(true);
    }
    EXPECT_EQ(feed->videoView().currentPlayId(), "2010");
    EXPECT_THAT(askedPages(), ElementsAre("1", "2", "3"));
    // A return to the first video still starts the list over while a next page is on its way, and is
    // not asked again while that start is on its way.
    pagerAsks(1, 0);
    pagerAsks(1, 0);
    pagerAsks(4, 29);
    EXPECT_THAT(askedPages(), ElementsAre("1", "2", "3", "1"));
    EXPECT_EQ(feed->videoView().page(), 1);
}

TEST_F(VideoBaseViewTest, ALaterPageWithoutAListKeepsTheListAndIsAskedForAgain)
{
    pages["1"] = FakeReply::json(reply(200, videos(10)));
    pages["2"] = FakeReply::json(reply(0, {}, "繁忙"));
    open();
    deliver();
    pagerAsks(2, 9);
    deliver();
    EXPECT_EQ(games().size(), 10u);
    EXPECT_FALSE(feed->videoView().isHidden());
    EXPECT_EQ(feed->videoView().currentPlayId(), "1010");
    // The page that did not come is the one the pager asks for next time.
    EXPECT_EQ(feed->videoView().page(), 1);

    // A page that comes empty is taken: the list stays and the pager goes on counting.
    pages["2"] = FakeReply::json(reply(200, nlohmann::json::array()));
    pagerAsks(2, 9);
    deliver();
    EXPECT_EQ(games().size(), 10u);
    EXPECT_EQ(feed->videoView().page(), 2);
}

TEST_F(VideoBaseViewTest, ALaterPageAskedForUnderALoginThatEndedIsAskedForAgain)
{
    JOVLoginInfoTools::saveUserInfomationToken({ { "token", "tk1" } });
    pages["1"] = FakeReply::json(reply(200, videos(10)));
    pages["2"] = FakeReply::json(reply(200, videos(10, 2001)));
    open();
    deliver();
    pagerAsks(2, 9);
    JOVLoginInfoTools::removeLoginInfo();
    deliver();
    // The page came for a login that has ended: it is asked for again at once, and comes.
    EXPECT_THAT(askedPages(), ElementsAre("1", "2", "2"));
    deliver();
    EXPECT_EQ(games().size(), 20u);
    EXPECT_EQ(feed->videoView().page(), 2);
}

TEST_F(VideoBaseViewTest, AReplyToAListStartedOverSinceIsDropped)
{
    pages["1"] = FakeReply::json(reply(200, videos(10)));
    pages["2"] = FakeReply::json(reply(200, videos(10, 2001)));
    open();
    deliver();
    pagerAsks(2, 9);
    pages["1"] = FakeReply::json(reply(200, videos(2, 3001)));
    pagerAsks(1, 0);
    // The next page comes last, after the list started over: it is not appended.
    deliver(1);
    deliver(0);
    EXPECT_EQ(games().size(), 2u);
    EXPECT_EQ(games().front(), "3001");
}

TEST_F(VideoBaseViewTest, OnlyItsOwnPagersNoticeMovesTheFeed)
{
    pages["1"] = FakeReply::json(reply(200, videos(3)));
    open();
    deliver();
    auto other = JOVVideoView::initWithType(true);
    platform::core::NotificationCenter::current().post(JOVVideoView::kReloadWithScrollViewDidEnd, other.get(),
        { { "page", "2" }, { "index", "40" } });
    platform::core::NotificationCenter::current().post(JOVVideoView::kReloadWithScrollViewDidEnd, nullptr,
        { { "page", "2" }, { "index", "40" } });
    EXPECT_THAT(askedPages(), ElementsAre("1"));
    EXPECT_EQ(feed->currentPlayIndex(), 0);
}

TEST_F(VideoBaseViewTest, ModeTwoAsksForTheCurrentPageAgainAndOtherModesNothing)
{
    pages["1"] = FakeReply::json(reply(200, videos(10)));
    pages["2"] = FakeReply::json(reply(200, videos(10, 2001)));
    open();
    deliver();
    pagerAsks(2, 9);
    deliver();
    pages["2"] = FakeReply::json(reply(200, videos(1, 4001)));
    for (const char* mode : { "1", "2" }) {
        JOVLoginInfoTools::saveAPPBaseModelStatus(mode);
        platform::core::NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
    }
    EXPECT_THAT(askedPages(), ElementsAre("1", "2", "2"));
    deliver();
    EXPECT_EQ(games().size(), 21u);
}

TEST_F(VideoBaseViewTest, ShareOpensTheInvitationPageAndDetailTheGamesPage)
{
    logIn();
    pages["1"] = FakeReply::json(reply(200, videos(3)));
    open();
    deliver();
    ui.advance(JOVVideoView::startDelay);
    ASSERT_TRUE(ui.tapTextOrName("sp_btn_share"));
    auto* invitation = dynamic_cast<JOVWkWebViewVC*>(firstTab->topViewController());
    ASSERT_NE(invitation, nullptr);
    EXPECT_EQ(invitation->wkWebViewType(), WkWebViewType::inviteFriends);
    firstTab->popToRootViewController(false);
    ui.pump();

    ASSERT_TRUE(ui.tapText("游戏1001"));
    auto* detail = dynamic_cast<JOVGameDetailVC*>(firstTab->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->game_id(), "1001");
}

TEST_F(VideoBaseViewTest, TheTabPlaysTheFeedOnlyWhileItIsShownAndLetsThePlayerGoAtTheEnd)
{
    pages["1"] = FakeReply::json(reply(200, videos(3)));
    auto tab = std::make_shared<JOVTabVideoVC>();
    firstTab->pushViewController(tab, false);
    ui.pump();
    auto* tabFeed = tab->videoBaseView();
    ASSERT_NE(tabFeed, nullptr);
    EXPECT_EQ(tabFeed->frame(), ui.window().bounds());
    env.server().deliverHeldReply(JOVVideoBaseView::listPath, 0);
    ui.pump();
    ui.advance(JOVVideoView::startDelay);
    ASSERT_TRUE(ui.drag(tabFeed->videoView().scrollView(), 0, -500));
    ui.advance(JOVVideoView::startDelay);
    auto made = env.videoPlayers().lastPlayer();
    EXPECT_TRUE(made->isPlaying());

    firstTab->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    ui.pump();
    EXPECT_FALSE(made->isPlaying());
    firstTab->popViewController(false);
    ui.pump();
    EXPECT_TRUE(made->isPlaying());

    firstTab->popToRootViewController(false);
    ui.pump();
    tab.reset();
    ui.pump();
    EXPECT_FALSE(made->isStarted());
}
