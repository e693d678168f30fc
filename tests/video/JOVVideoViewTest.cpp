/*
 * Drives the vertical pager that shows a list on three reused pages and moves one player to the
 * page in view. A swipe settles the scroll view, the pager shifts the records through its pages
 * where the list goes on, and after startDelay the video in view starts. The tests read the result
 * as a Standing, beside the player's recorded calls, the notices sent at the ends of the list and
 * the bullet comments, which run on a tick of their own. The swipe helper waits for the start; a
 * test that wants one still due drags by itself.
 */
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/video/VideoScreenTest.h"
#include "video/JOVVideoControlView.h"
#include "video/JOVVideoPlayerTools.h"
#include "video/JOVVideoView.h"
#include "video/QHDanmuLabel.h"
#include "video/QHDanmuManager.h"
#include "video/QHDanmuView.h"

#include <gmock/gmock.h>

using namespace video_test;
using platform::sdk::VideoPlayEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Writes down the owner's taps, by the game of the record.
class OwnerTaps : public JOVVideoViewDelegate {
public:
    // Entries carry the game id because the pager has to add the record that the page's own
    // delegate call lacks.
    std::vector<std::string> taps;
    void videoViewDidClickFollow(JOVVideoView&, const JOVVideoListsModel& model) override { taps.push_back("follow " + model.game_id.str()); }
    void videoViewDidClickShare(JOVVideoView&, const JOVVideoListsModel& model) override { taps.push_back("share " + model.game_id.str()); }
    void videoViewDidClickDetail(JOVVideoView&, const JOVVideoListsModel& model) override { taps.push_back("detail " + model.game_id.str()); }
};

// Where the pager stands: its anchor, the records of its three pages and the page in view.
struct Standing {
    // The anchor is not always the video in view: after the first swipe of a long list it is still
    // 0 while the second video plays.
    std::int64_t index;
    std::vector<std::string> pages;
    // The scroll offset in pages: 0 is the top page, 1 the middle and 2 the bottom one. The
    // comparison is exact, so a pager that stops between pages does not match.
    double slot;
    bool operator==(const Standing&) const = default;
};

// Lets a failed comparison print the pages by game instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Standing& standing)
{
    out << "index " << standing.index << ", pages";
    for (const auto& page : standing.pages)
        out << " " << page;
    return out << ", slot " << standing.slot;
}

class VideoViewTest : public VideoScreenTest {
protected:
    VideoViewTest()
    {
        pager->setFrame(ui.window().bounds());
        pager->setDelegate(owner);
        show(pager);
        // The notices come through the notification center rather than the delegate. A "?" in the
        // text means that the pager left out a key.
        reloads = platform::core::NotificationCenter::current().addObserver(JOVVideoView::kReloadWithScrollViewDidEnd,
            [this](const platform::core::Notification& notice) {
                EXPECT_EQ(notice.sender, pager.get());
                notices.push_back("page " + notice.userInfo.value("page", "?") + " index " + notice.userInfo.value("index", "?"));
            });
    }

    double pageHeight() const { return pager->scrollView().bounds().height(); }

    // A page that has been taken out of the scroll view is shown as "-", which keeps a record it
    // may still hold out of the comparison.
    Standing standing() const
    {
        std::vector<std::string> games;
        for (auto* page : { &pager->topView(), &pager->ctrView(), &pager->btmView() })
            games.push_back(page->superview() ? page->model().game_id.str() : "-");
        return { pager->index(), games, pager->scrollView().contentOffset().y / pageHeight() };
    }

    // A finger across most of the page, and the start's wait.
    void swipe(bool up)
    {
        ASSERT_TRUE(ui.drag(pager->scrollView(), 0, (up ? -0.6 : 0.6) * pageHeight()));
        ui.advance(JOVVideoView::startDelay);
    }

    // The game whose video the player plays now, "" when none.
    std::string playing()
    {
        // The address ends in the game's id: ".../videos/1001.webm" is cut after the last slash to
        // "1001.webm" and before the dot to "1001". An empty address gives "", since the search
        // for a slash then leads to position 0.
        const std::string& url = player().url();
        const auto name = url.substr(url.find_last_of('/') + 1);
        return name.substr(0, name.find('.'));
    }

    // The texts of the comments in the engine's container now, in the order they were placed.
    std::vector<std::string> comments() const
    {
        std::vector<std::string> texts;
        // There may be no container yet, and it may hold views other than labels; neither counts
        // as a comment.
        if (const auto& container = pager->danmuManager().danmuView()) {
            for (const auto& view : container->subviews()) {
                if (auto label = std::dynamic_pointer_cast<QHDanmuLabel>(view))
                    texts.push_back(label->text());
            }
        }
        return texts;
    }

    std::shared_ptr<JOVVideoView> pager = JOVVideoView::initWithType(false);
    std::shared_ptr<OwnerTaps> owner = std::make_shared<OwnerTaps>();
    std::vector<std::string> notices;
    // Declared last, so it is destroyed first, before the list of notices and the pager that its
    // callback uses.
    platform::core::NotificationCenter::Observation reloads;
};

} // namespace

// Up to the first swipe the pages stand still. From then on a shift brings the video in view back
// to the middle page, until the list's end leaves it at the bottom. The way back mirrors this.
TEST_F(VideoViewTest, FiveRecordsPageThroughThreePagesAsTheUserSwipesBothWays)
{
    pager->setModels(records(5), 0);
    ui.advance(JOVVideoView::startDelay);
    EXPECT_EQ(standing(), (Standing { 0, { "1001", "1002", "1003" }, 0 }));
    EXPECT_EQ(playing(), "1001");
    // The first video of the feed is loaded but held paused.
    EXPECT_FALSE(player().isPlaying());

    struct Step {
        bool up;
        Standing after;
        const char* plays;
        std::vector<std::string> notices;
    };
    // From 1002 to 1003 the records move up by one and the slot stays 1, so there is again a page
    // on either side. At 1005 nothing follows: the records stay and the slot goes to 2. The
    // notices come at the two ends alone, as page 2 and page 1.
    const Step steps[] = {
        { true, { 0, { "1001", "1002", "1003" }, 1 }, "1002", {} },
        { true, { 2, { "1002", "1003", "1004" }, 1 }, "1003", {} },
        { true, { 3, { "1003", "1004", "1005" }, 1 }, "1004", {} },
        { true, { 4, { "1003", "1004", "1005" }, 2 }, "1005", { "page 2 index 4" } },
        { false, { 4, { "1003", "1004", "1005" }, 1 }, "1004", {} },
        { false, { 2, { "1002", "1003", "1004" }, 1 }, "1003", {} },
        { false, { 1, { "1001", "1002", "1003" }, 1 }, "1002", {} },
        { false, { 0, { "1001", "1002", "1003" }, 0 }, "1001", { "page 1 index 0" } },
    };
    for (const auto& step : steps) {
        notices.clear();
        swipe(step.up);
        EXPECT_EQ(standing(), step.after) << step.plays;
        EXPECT_EQ(playing(), step.plays);
        // From the first swipe on, each video plays at once.
        EXPECT_TRUE(player().isPlaying()) << step.plays;
        EXPECT_EQ(pager->currentPlayId(), step.plays);
        EXPECT_EQ(notices, step.notices) << step.plays;
    }
}

// With up to three records each has its own page, nothing is shifted and the index stays 0. The
// scroll view is as high as the number of records, so one record leaves nowhere to swipe to.
TEST_F(VideoViewTest, OneTwoOrThreeRecordsStayOnFixedPages)
{
    pager->setModels(records(1), 0);
    EXPECT_EQ(standing(), (Standing { 0, { "1001", "-", "-" }, 0 }));
    EXPECT_EQ(pager->scrollView().contentSize().height, pageHeight());
    swipe(true);
    swipe(false);
    EXPECT_EQ(standing().slot, 0);
    EXPECT_EQ(playing(), "1001");
    EXPECT_THAT(notices, IsEmpty());

    pager->setModels(records(2), 0);
    EXPECT_EQ(pager->scrollView().contentSize().height, 2 * pageHeight());
    swipe(true);
    EXPECT_EQ(standing(), (Standing { 0, { "1001", "1002", "-" }, 1 }));
    EXPECT_EQ(playing(), "1002");
    // With two records the last one is on the middle page, and reaching it sends no notice. Coming
    // back to the first one does.
    EXPECT_THAT(notices, IsEmpty());
    swipe(false);
    EXPECT_EQ(playing(), "1001");
    EXPECT_THAT(notices, ElementsAre("page 1 index 0"));

    notices.clear();
    pager->setModels(records(3), 0);
    swipe(true);
    swipe(true);
    EXPECT_EQ(standing(), (Standing { 0, { "1001", "1002", "1003" }, 2 }));
    EXPECT_EQ(playing(), "1003");
    // Three records do have a bottom page, so the end is told, once, by the second of the two
    // swipes.
    EXPECT_THAT(notices, ElementsAre("page 2 index 2"));
}

TEST_F(VideoViewTest, AListLaidOutAtItsLastRecordShowsItInTheBottomPage)
{
    // The last record cannot sit in the middle, as no record follows it: the pages take the last
    // three and the bottom one is in view.
    pager->setModels(records(5), 4);
    ui.advance(JOVVideoView::startDelay);
    EXPECT_EQ(standing(), (Standing { 4, { "1003", "1004", "1005" }, 2 }));
    EXPECT_EQ(playing(), "1005");

    // A position past the list is its last record; nothing is read beyond it.
    pager->setModels(records(4), 9);
    ui.advance(JOVVideoView::startDelay);
    EXPECT_EQ(standing(), (Standing { 3, { "1002", "1003", "1004" }, 2 }));
    EXPECT_EQ(playing(), "1004");
    EXPECT_EQ(pager->currentPlayIndex(), 3);

    // Laid out again at the first record, the pager shows the page it plays.
    pager->setModels(records(4), 0);
    ui.advance(JOVVideoView::startDelay);
    EXPECT_EQ(standing(), (Standing { 0, { "1001", "1002", "1003" }, 0 }));
    pager->setModels(records(1), 0);
    EXPECT_EQ(standing().slot, 0);
}

TEST_F(VideoViewTest, AShortListFollowedByALongOneShowsAllThreePagesAgain)
{
    // Leaves two of the three pages out of the scroll view, so the longer list has to bring them
    // back.
    pager->setModels(records(1), 0);
    pager->setModels(records(4), 1);
    EXPECT_EQ(standing(), (Standing { 1, { "1001", "1002", "1003" }, 1 }));
    EXPECT_EQ(pager->scrollView().contentSize().height, 3 * pageHeight());
    for (auto* page : { &pager->topView(), &pager->ctrView(), &pager->btmView() })
        EXPECT_FALSE(page->isHidden());
    // An empty list changes nothing.
    pager->setModels({}, 0);
    EXPECT_EQ(standing(), (Standing { 0, { "1001", "1002", "1003" }, 1 }));
}

TEST_F(VideoViewTest, TheFirstVideoCannotBePulledDownAndSettlingOnThePlayingVideoRestartsNothing)
{
    pager->setModels(records(5), 0);
    ui.advance(JOVVideoView::startDelay);
    // Drops the calls of the first start, so that any further call would show as a restart.
    player().clearCalls();
    swipe(false);
    EXPECT_EQ(standing(), (Standing { 0, { "1001", "1002", "1003" }, 0 }));
    EXPECT_THAT(player().calls(), IsEmpty());
    EXPECT_THAT(notices, IsEmpty());

    swipe(true);
    player().clearCalls();
    // A short drag falls back onto the video that plays.
    ASSERT_TRUE(ui.drag(pager->scrollView(), 0, -0.2 * pageHeight()));
    ui.advance(1);
    EXPECT_EQ(standing().slot, 1);
    EXPECT_THAT(player().calls(), IsEmpty());
    EXPECT_THAT(notices, IsEmpty());
}

TEST_F(VideoViewTest, InTheFeedTheFirstVideoWaitsPausedUntilATapOrASwipe)
{
    pager->setModels(records(5), 0);
    // The player is made as the list is laid out, before the start is due. The start itself waits,
    // so that up to then the player has been told to stop and nothing more.
    EXPECT_EQ(env.videoPlayers().madeCount(), 1);
    ui.advance(JOVVideoView::startDelay - 0.01);
    EXPECT_THAT(player().calls(), ElementsAre("stop"));
    ui.advance(0.01);
    EXPECT_THAT(player().calls(), ElementsAre("stop", "start http://127.0.0.1/videos/1001.webm", "pause"));
    EXPECT_EQ(pager->playerIndex(), 0);
    EXPECT_FALSE(pager->topView().playBtn().isHidden());
    EXPECT_EQ(player().pictureView()->superview(), &pager->topView().coverImgView());

    // The page reports a single tap after its own delay, so the player changes after that wait.
    ASSERT_TRUE(ui.tapAt({ 180, 400 }));
    ui.advance(JOVVideoControlView::singleTapDelay);
    EXPECT_TRUE(player().isPlaying());
    EXPECT_TRUE(pager->topView().playBtn().isHidden());
    ASSERT_TRUE(ui.tapAt({ 180, 400 }));
    ui.advance(JOVVideoControlView::singleTapDelay);
    EXPECT_FALSE(player().isPlaying());
    EXPECT_FALSE(pager->topView().playBtn().isHidden());

    // The bullet comments' band lets the picture's taps through.
    ASSERT_TRUE(ui.tapAt({ 180, 200 }));
    ui.advance(JOVVideoControlView::singleTapDelay);
    EXPECT_TRUE(player().isPlaying());

    swipe(true);
    // The player index goes from 0 to 1 with the second start, and a start with an index other
    // than 0 is not paused. That is why the last call is the start itself.
    EXPECT_EQ(pager->playerIndex(), 1);
    EXPECT_EQ(player().calls().back(), "start http://127.0.0.1/videos/1002.webm");
    player().deliverEvent(VideoPlayEvent::loading);
    // The play button stands for a paused video and must not appear while one is loading.
    EXPECT_TRUE(pager->ctrView().playBtn().isHidden());
}

TEST_F(VideoViewTest, APushedPlayerPlaysEveryVideoAtOnce)
{
    auto pushed = show(JOVVideoView::initWithType(true));
    pushed->setFrame(ui.window().bounds());
    pushed->setModels(records(3), 2);
    ui.advance(JOVVideoView::startDelay);
    // The index is already 1 after the first start, where the feed's pager has 0. This is what
    // spares the pushed player the pause.
    EXPECT_EQ(pushed->playerIndex(), 1);
    EXPECT_EQ(player().calls().back(), "start http://127.0.0.1/videos/1003.webm");
    EXPECT_TRUE(player().isPlaying());
}

TEST_F(VideoViewTest, AnEndedVideoPlaysAgainATenthOfASecondLater)
{
    pager->setModels(records(5), 0);
    swipe(true);
    // Leaves just what the end of the video causes: a resume of the loaded video, not a new start.
    player().clearCalls();
    player().deliverEvent(VideoPlayEvent::playEnd);
    ui.advance(0.09);
    EXPECT_THAT(player().calls(), IsEmpty());
    ui.advance(0.01);
    EXPECT_THAT(player().calls(), ElementsAre("resume"));
    EXPECT_EQ(pager->player().status(), VideoPlayerStatus::playing);
}

TEST_F(VideoViewTest, APauseRemembersWhetherTheVideoPlayedSoASecondPauseKeepsItPaused)
{
    pager->setModels(records(5), 0);
    swipe(true);
    pager->pause();
    EXPECT_FALSE(player().isPlaying());
    pager->resume();
    EXPECT_TRUE(player().isPlaying());

    // The second pause finds the video paused and remembers that, replacing what the first one
    // noted. The resume then has nothing to play.
    pager->pause();
    pager->pause();
    pager->resume();
    EXPECT_FALSE(player().isPlaying());
    EXPECT_EQ(pager->player().status(), VideoPlayerStatus::paused);
}

TEST_F(VideoViewTest, AfterTheOwnersTeardownNoStartOrLoopStillDueRuns)
{
    pager->setModels(records(5), 0);
    swipe(true);
    // A start and a loop are due when the owner goes.
    ASSERT_TRUE(ui.drag(pager->scrollView(), 0, -0.6 * pageHeight()));
    player().deliverEvent(VideoPlayEvent::playEnd);
    pager->destoryPlayer();
    // The teardown itself stops the player; clearing that leaves the list empty unless something
    // due still runs.
    player().clearCalls();
    ui.advance(1);
    EXPECT_THAT(player().calls(), IsEmpty());
    EXPECT_FALSE(player().isStarted());
    // The scroll view no longer moves the player.
    ASSERT_TRUE(ui.drag(pager->scrollView(), 0, 0.6 * pageHeight()));
    ui.advance(1);
    EXPECT_THAT(player().calls(), IsEmpty());
}

TEST_F(VideoViewTest, TheCommentsOfThePlayingVideoStartAFewTenthsApartAndLongOnesAreCut)
{
    // The times add up in tenths, by the last digit of each number: 13 gives 0.3, 7 brings it to
    // 1.0 and 25 to 1.5.
    std::vector<std::uint32_t> random { 13, 7, 25 };
    pager->setRandomSource([&random, next = std::size_t(0)]() mutable { return random[next++ % random.size()]; });
    auto list = records(5);
    // A comment keeps 20 UTF-16 units before the dots. The second has 25 characters and keeps 20;
    // in the third the emoji takes two units, so 18 more characters fit.
    list[0].comment = { "短评", "一二三四五六七八九十一二三四五六七八九十一二三四五", "😀一二三四五六七八九十一二三四五六七八九十" };
    pager->setModels(list, 0);
    EXPECT_EQ(pager->danmuManager().infos(), nlohmann::json::parse(R"([
        {"c": "短评", "v": "0.3"},
        {"c": "一二三四五六七八九十一二三四五六七八九十...", "v": "1.0"},
        {"c": "😀一二三四五六七八九十一二三四五六七八...", "v": "1.5"}])"));
    // The clock stands at -1 so that the first tick makes it 0 and takes the times below 1.0; the
    // second makes it 1 and takes 1.0 and 1.5.
    EXPECT_EQ(pager->countTime(), -1);
    ASSERT_NE(pager->danmuManager().danmuView(), nullptr);
    EXPECT_FALSE(pager->danmuManager().danmuView()->isHidden());
    // The first tick (clock 0) takes the first second's comment, the second tick the next two.
    ui.advance(JOVVideoView::commentTick);
    EXPECT_THAT(comments(), ElementsAre("短评"));
    ui.advance(JOVVideoView::commentTick);
    EXPECT_THAT(comments(), ElementsAre("短评", "一二三四五六七八九十一二三四五六七八九十...", "😀一二三四五六七八九十一二三四五六七八..."));
    EXPECT_EQ(pager->countTime(), 1);

    // The next video's comments start over on their own clock, in a new container: the old one goes
    // with the comments still on their way.
    const auto oldContainer = pager->danmuManager().danmuView();
    swipe(true);
    EXPECT_EQ(pager->danmuManager().infos().size(), 2u);
    EXPECT_EQ(pager->countTime(), -1);
    EXPECT_EQ(oldContainer->superview(), nullptr);
    ASSERT_NE(pager->danmuManager().danmuView(), oldContainer);
    EXPECT_THAT(comments(), IsEmpty());
    // Two ticks on the new clock are enough for both comments of the second video.
    ui.advance(2 * JOVVideoView::commentTick);
    EXPECT_THAT(comments(), ElementsAre("第一条", "第二条"));
}

TEST_F(VideoViewTest, TheCommentTickEndsWithThePager)
{
    pager->setModels(records(3), 0);
    ui.advance(JOVVideoView::commentTick);
    // A weak pointer does not keep the container alive, so it can show whether the tick or
    // anything else still holds on to it once the pager is gone.
    const std::weak_ptr<QHDanmuView> container = pager->danmuManager().danmuView();
    pager->removeFromSuperview();
    pager.reset();
    // Under the sanitizers a tick reaching the engine of a pager that is gone would not pass unseen.
    ui.advance(10 * JOVVideoView::commentTick);
    EXPECT_TRUE(container.expired());
}

TEST_F(VideoViewTest, CommentsSwitchedOffRunUnseenAndSwitchedOnStartOverForThePlayingVideo)
{
    pager->setModels(records(5), 0);
    auto& center = platform::core::NotificationCenter::current();
    // The status is sent once as the string "0" and below as the number 1; the pager has to
    // understand both.
    center.post(JOVVideoView::kCommentsButtonStatus, nullptr, { { "status", "0" } });
    EXPECT_FALSE(pager->canShowCommentsView());
    EXPECT_TRUE(pager->danmuManager().danmuView()->isHidden());

    auto list = records(5);
    list[1].comment = { "另一个视频的评论" };
    pager->setModels(list, 1);
    // The video in view has changed to 1002 with its single comment, but while the comments are
    // off the engine keeps the two it had.
    EXPECT_EQ(pager->danmuManager().infos().size(), 2u);
    // The tick runs on: the first video's comments roll, unseen.
    ui.advance(2);
    EXPECT_THAT(comments(), ElementsAre("第一条", "第二条"));
    EXPECT_TRUE(pager->danmuManager().danmuView()->isHidden());

    // Switching on loads the comments of the video that plays now, with the clock back at -1 and
    // no label left from the unseen ones.
    center.post(JOVVideoView::kCommentsButtonStatus, nullptr, { { "status", 1 } });
    EXPECT_TRUE(pager->canShowCommentsView());
    EXPECT_EQ(pager->danmuManager().infos()[0]["c"], "另一个视频的评论");
    EXPECT_FALSE(pager->danmuManager().danmuView()->isHidden());
    EXPECT_EQ(pager->countTime(), -1);
    EXPECT_THAT(comments(), IsEmpty());
    ui.advance(1);
    EXPECT_THAT(comments(), ElementsAre("另一个视频的评论"));
    // Any other status, or none, switches them off.
    center.post(JOVVideoView::kCommentsButtonStatus, nullptr, {});
    EXPECT_FALSE(pager->canShowCommentsView());
}

TEST_F(VideoViewTest, APagerShorterThanTheScreenPagesByItsOwnHeight)
{
    // 700 is the pager's own height, so a pager that measured pages by the screen would put the
    // middle page elsewhere than at 700.
    pager->setFrame({ 0, 44, 375, 700 });
    pager->setModels(records(5), 0);
    ui.pump();
    EXPECT_EQ(pageHeight(), 700);
    EXPECT_EQ(pager->ctrView().frame(), (platform::ui::Rect { 0, 700, 375, 700 }));
    swipe(true);
    swipe(true);
    EXPECT_EQ(standing(), (Standing { 2, { "1002", "1003", "1004" }, 1 }));
    EXPECT_EQ(playing(), "1003");

    // A new height keeps the page in view.
    pager->setFrame({ 0, 0, 375, 812 });
    ui.pump();
    // The offset has to grow with the height, from 700 to 812. Left at 700 the slot would be about
    // 0.86, between two pages.
    EXPECT_EQ(standing(), (Standing { 2, { "1002", "1003", "1004" }, 1 }));
    EXPECT_EQ(pager->scrollView().contentSize().height, 3 * 812);
}

TEST_F(VideoViewTest, ThePagesTapsGoToTheOwnerWithTheirRecords)
{
    // The share needs an account, or the page would open the login screen instead of telling the
    // pager.
    logIn();
    pager->setModels(records(5), 0);
    ui.advance(JOVVideoView::startDelay);
    ASSERT_TRUE(ui.tapText("游戏1001"));
    ASSERT_TRUE(ui.tapTextOrName("sp_btn_share"));
    // Called on the pager directly, in its role as the page's delegate, so no like is sent; the
    // check is that the pager passes it on with the page's record.
    pager->videoControlViewDidClickFollow(pager->topView());
    EXPECT_THAT(owner->taps, ElementsAre("detail 1001", "share 1001", "follow 1001"));
}
