/*
 * Pins down the wrapper around the video SDK's player: which status it reports for an order or a
 * player event, and how it pauses and resumes as the application leaves and returns. The tests
 * give it orders, feed in events from outside, then compare two records: the statuses its delegate
 * was told and the calls a recording player received. The wrapper makes that player on first use,
 * so the fixture asks the wrapper for it before reading the record. A return to the foreground
 * starts a half-second wait, which a pause, a removal or another leave can still undo.
 */
#include "platform/core/Application.h"
#include "platform/core/AudioSession.h"
#include "platform/sdk/VideoPlayerFactory.h"
#include "tests/support/AppTest.h"
#include "video/JOVVideoPlayerTools.h"

#include <gmock/gmock.h>

#include <vector>

using platform::core::Application;
using platform::sdk::VideoPlayEvent;
using platform::sdk::VideoRenderMode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using S = VideoPlayerStatus;

// Logs reports, not changes: a status told twice in a row is listed twice.
class StatusLog : public GKDYVideoPlayerDelegate {
public:
    std::vector<S> statuses;
    void player(JOVVideoPlayerTools&, VideoPlayerStatus status) override { statuses.push_back(status); }
};

class VideoPlayerToolsTest : public AppTest {
protected:
    VideoPlayerToolsTest() { tools->setDelegate(log); }

    // The call on tools comes first because it creates the player if there is none yet; without it
    // lastPlayer might have nothing to return.
    platform::testing::RecordingVideoPlayer& player()
    {
        tools->player();
        return *env.videoPlayers().lastPlayer();
    }
    // The wrapper holding `status`, its reports forgotten.
    void holding(S status)
    {
        // Puts the wrapper into a status directly, without a video or a player event, so a test
        // can begin from statuses that are awkward to reach.
        tools->playerStatusChanged(status);
        log->statuses.clear();
        player().clearCalls();
    }
    // Plays a video as the feed does after the first swipe.
    void playing()
    {
        // The last argument is what keeps a video from being held: 0 starts it and pauses it at
        // once, 1 lets it run.
        tools->playVideoWithView(*cover, "http://127.0.0.1/a.webm", 1);
        player().deliverEvent(VideoPlayEvent::playBegin);
        log->statuses.clear();
        player().clearCalls();
    }

    std::shared_ptr<JOVVideoPlayerTools> tools = JOVVideoPlayerTools::init();
    std::shared_ptr<StatusLog> log = std::make_shared<StatusLog>();
    std::shared_ptr<platform::ui::View> cover = platform::ui::View::make();
};

} // namespace

TEST_F(VideoPlayerToolsTest, ThePlayerIsMadeOnceSilencedAndShowsWholePicturesFirst)
{
    auto& made = tools->player();
    EXPECT_EQ(&tools->player(), &made);
    EXPECT_EQ(env.videoPlayers().madeCount(), 1);
    EXPECT_EQ(env.videoPlayers().logLevel(), platform::sdk::VideoLogLevel::none);
    EXPECT_FALSE(env.videoPlayers().isConsoleEnabled());
    EXPECT_EQ(made.renderMode(), VideoRenderMode::fit);
}

// A first video, index 0, is started and paused in one go, so it reports preparing and then
// paused. A later one reports preparing alone.
TEST_F(VideoPlayerToolsTest, AStartPutsThePictureUnderTheViewAndAFirstVideoWaitsPaused)
{
    // The cover gets a child beforehand, so finding the picture at the front of the list proves
    // that it was put beneath what was there.
    cover->addSubview(platform::ui::View::make());
    tools->playVideoWithView(*cover, "http://127.0.0.1/a.webm", 0);
    EXPECT_THAT(log->statuses, ElementsAre(S::preparing, S::paused));
    EXPECT_THAT(player().calls(), ElementsAre("start http://127.0.0.1/a.webm", "pause"));
    EXPECT_EQ(cover->subviews().front(), player().pictureView());
    // The player's wait for data does not undo the pause.
    player().deliverEvent(VideoPlayEvent::loading);
    EXPECT_EQ(tools->status(), S::paused);

    log->statuses.clear();
    tools->playVideoWithView(*cover, "http://127.0.0.1/b.webm", 1);
    EXPECT_THAT(log->statuses, ElementsAre(S::preparing));
    // A video that has been asked to play counts as playing before its first picture has come.
    EXPECT_TRUE(tools->isPlaying());

    log->statuses.clear();
    // A negative answer to the start becomes an error, after preparing has already been reported.
    player().setStartAnswer(-1);
    tools->playVideoWithView(*cover, "bad", 1);
    EXPECT_THAT(log->statuses, ElementsAre(S::preparing, S::error));
}

TEST_F(VideoPlayerToolsTest, EachEventOfThePlayerBecomesItsStatus)
{
    struct Case {
        S before;
        int event;
        std::vector<S> reported;
    };
    // Loading while paused reports paused once more instead of loading. The size event and codes
    // without a status of their own report nothing, and a negative code is not taken for a failure
    // by its sign.
    const Case cases[] = {
        { S::loading, VideoPlayEvent::playBegin, { S::playing } },
        { S::paused, VideoPlayEvent::playBegin, { S::playing } },
        { S::playing, VideoPlayEvent::playEnd, { S::ended } },
        { S::preparing, VideoPlayEvent::loading, { S::loading } },
        { S::playing, VideoPlayEvent::loading, { S::loading } },
        { S::paused, VideoPlayEvent::loading, { S::paused } },
        { S::playing, VideoPlayEvent::connectionFailed, { S::error } },
        { S::playing, VideoPlayEvent::sizeChanged, {} },
        { S::playing, 2003, {} },
        { S::playing, -2303, {} },
    };
    for (const auto& each : cases) {
        holding(each.before);
        // All events get the same two parameters; they matter to the size event and the others
        // must ignore them.
        player().deliverEvent(each.event, { { VideoPlayEvent::parameter1, 10 }, { VideoPlayEvent::parameter2, 20 } });
        EXPECT_EQ(log->statuses, each.reported) << each.event;
    }
}

TEST_F(VideoPlayerToolsTest, ALyingPictureIsShownWholeAndAnUprightOrSquareOneFillsThePage)
{
    struct Case {
        nlohmann::json width;
        nlohmann::json height;
        VideoRenderMode mode;
    };
    // The last row is wider by a fraction only: cut to whole numbers both sides would be 1280, a
    // square, and would fill. The row with strings shows that sizes are read as numbers in either
    // form.
    const Case cases[] = {
        { 1280, 720, VideoRenderMode::fit },
        { 720, 1280, VideoRenderMode::fill },
        { 720, 720, VideoRenderMode::fill },
        { "1280.0", "720", VideoRenderMode::fit },
        { 1280.5, 1280.25, VideoRenderMode::fit },
    };
    holding(S::playing);
    for (const auto& each : cases) {
        // Sets the opposite mode first, so an event that changed nothing cannot pass.
        player().setRenderMode(each.mode == VideoRenderMode::fit ? VideoRenderMode::fill : VideoRenderMode::fit);
        player().deliverEvent(VideoPlayEvent::sizeChanged, { { VideoPlayEvent::parameter1, each.width }, { VideoPlayEvent::parameter2, each.height } });
        EXPECT_EQ(player().renderMode(), each.mode) << each.width << " x " << each.height;
    }
    EXPECT_THAT(log->statuses, IsEmpty());
    EXPECT_EQ(tools->status(), S::playing);
}

// resumePlay asks for the paused status and otherwise leaves player and delegate alone. resetPlay
// asks for none, which lets an ended video start again.
TEST_F(VideoPlayerToolsTest, OnlyAPausedVideoResumesWhileAResetPlaysInAnyStatus)
{
    for (const S status : { S::none, S::preparing, S::loading, S::playing, S::ended, S::error }) {
        holding(status);
        tools->resumePlay();
        EXPECT_THAT(player().calls(), IsEmpty()) << static_cast<int>(status);
        EXPECT_THAT(log->statuses, IsEmpty()) << static_cast<int>(status);
    }
    holding(S::paused);
    tools->resumePlay();
    EXPECT_THAT(player().calls(), ElementsAre("resume"));
    EXPECT_THAT(log->statuses, ElementsAre(S::playing));

    for (const S status : { S::none, S::ended, S::error }) {
        holding(status);
        tools->resetPlay();
        EXPECT_THAT(player().calls(), ElementsAre("resume"));
        EXPECT_THAT(log->statuses, ElementsAre(S::playing));
    }
}

// Neither order checks for a video first: the player is made on the way, gets both calls, and the
// delegate hears both statuses.
TEST_F(VideoPlayerToolsTest, PauseAndRemoveReportEvenWithoutAVideo)
{
    tools->pausePlay();
    tools->removeVideo();
    EXPECT_THAT(log->statuses, ElementsAre(S::paused, S::none));
    EXPECT_THAT(player().calls(), ElementsAre("pause", "stop"));

    playing();
    tools->removeVideo();
    // Removing also takes the picture out of the cover, so no last frame stays behind on a page
    // that is reused.
    EXPECT_EQ(player().pictureView()->superview(), nullptr);
    EXPECT_FALSE(player().isStarted());
}

TEST_F(VideoPlayerToolsTest, APlayingVideoPausesInTheBackgroundAndPlaysHalfASecondAfterTheReturn)
{
    playing();
    Application::current().enterBackground();
    EXPECT_EQ(tools->status(), S::paused);
    // The wrapper remembers here that it was the leave that paused the video, which sets it apart
    // from one the user paused.
    EXPECT_TRUE(tools->isNeedResume());
    EXPECT_FALSE(player().isPlaying());

    Application::current().enterForeground();
    // The return uses up the mark and activates the audio session at once; the video itself
    // follows after the delay, checked just before and exactly at 0.5 seconds.
    EXPECT_FALSE(tools->isNeedResume());
    EXPECT_THAT(platform::core::AudioSession::shared().activations(), ElementsAre(true));
    env.advance(0.49);
    EXPECT_EQ(tools->status(), S::paused);
    env.advance(0.01);
    EXPECT_EQ(tools->status(), S::playing);
    EXPECT_TRUE(player().isPlaying());
}

TEST_F(VideoPlayerToolsTest, AVideoNotPlayingOnTheWayOutIsNotResumed)
{
    // In these statuses there is nothing to pause, so the leave sends the player no call and the
    // return finds no mark to act on.
    for (const S status : { S::paused, S::ended, S::error }) {
        holding(status);
        Application::current().enterBackground();
        Application::current().enterForeground();
        env.advance(1);
        EXPECT_EQ(tools->status(), status);
        EXPECT_FALSE(tools->isNeedResume());
        EXPECT_THAT(player().calls(), IsEmpty());
    }
    // One just asked to play would begin in the background once loaded: it is held paused instead.
    tools->playVideoWithView(*cover, "http://127.0.0.1/a.webm", 1);
    player().clearCalls();
    Application::current().enterBackground();
    EXPECT_EQ(tools->status(), S::paused);
    EXPECT_THAT(player().calls(), ElementsAre("pause"));
    EXPECT_FALSE(player().isPlaying());
    Application::current().enterForeground();
    env.advance(1);
    EXPECT_EQ(tools->status(), S::paused);
    EXPECT_FALSE(player().isPlaying());
    // No resume was wanted in any of these returns, so the audio session was not activated either.
    EXPECT_THAT(platform::core::AudioSession::shared().activations(), IsEmpty());
}

TEST_F(VideoPlayerToolsTest, AResumeWaitsForAReturnThatFindsTheVideoPaused)
{
    playing();
    Application::current().enterBackground();
    tools->removeVideo();
    Application::current().enterForeground();
    env.advance(1);
    // The return found no paused video, so the mark is kept rather than used up.
    EXPECT_TRUE(tools->isNeedResume());
    EXPECT_EQ(tools->status(), S::none);

    // A video paused in the meantime is resumed at the next return.
    tools->playVideoWithView(*cover, "http://127.0.0.1/b.webm", 0);
    Application::current().enterBackground();
    Application::current().enterForeground();
    env.advance(0.5);
    EXPECT_FALSE(tools->isNeedResume());
    EXPECT_EQ(tools->status(), S::playing);

    // Nothing changes a status that moved on during the half second.
    playing();
    Application::current().enterBackground();
    Application::current().enterForeground();
    // The mark is gone by now and the resume is waiting; when its time comes it finds the status
    // none and does nothing.
    tools->removeVideo();
    env.advance(0.5);
    EXPECT_EQ(tools->status(), S::none);
}

TEST_F(VideoPlayerToolsTest, APauseOrALeaveBeforeTheResumeRanKeepsTheVideoPaused)
{
    // A pause asked for within the half second wins.
    playing();
    Application::current().enterBackground();
    Application::current().enterForeground();
    // Two states follow each other: isNeedResume from the leave to the return, isResumeDue from
    // the return until the delay has run. A pause ends the second.
    EXPECT_TRUE(tools->isResumeDue());
    tools->pausePlay();
    EXPECT_FALSE(tools->isResumeDue());
    env.advance(1);
    EXPECT_EQ(tools->status(), S::paused);
    EXPECT_FALSE(player().isPlaying());

    // Back in the background before it ran: the video stays paused there and goes on after the
    // next return.
    playing();
    Application::current().enterBackground();
    Application::current().enterForeground();
    Application::current().enterBackground();
    // Leaving again calls off the waiting resume and puts the mark back. The video was already
    // paused, so its status alone would not have told that it should go on.
    EXPECT_TRUE(tools->isNeedResume());
    env.advance(1);
    EXPECT_EQ(tools->status(), S::paused);
    EXPECT_FALSE(player().isPlaying());
    Application::current().enterForeground();
    env.advance(JOVVideoPlayerTools::resumeDelay);
    EXPECT_EQ(tools->status(), S::playing);
}

TEST_F(VideoPlayerToolsTest, AResumeDueAfterTheWrapperIsGoneNeverRuns)
{
    playing();
    Application::current().enterBackground();
    Application::current().enterForeground();
    // Keeps the player alive beyond the wrapper, so that its calls can still be read. They are
    // cleared after the reset because the wrapper's own end may leave some.
    auto made = env.videoPlayers().lastPlayer();
    tools.reset();
    made->clearCalls();
    env.advance(1);
    EXPECT_THAT(made->calls(), IsEmpty());
}
