#include "platform/core/Application.h"
#include "platform/gstreamer/GStreamerPipeline.h"
#include "platform/gstreamer/GStreamerVideoPlayer.h"
#include "platform/gstreamer/GStreamerVideoPlayerFactory.h"
#include "platform/testing/FakeServer.h"
#include "platform/testing/PixelCount.h"
#include "platform/testing/PlaybackWitness.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/support/DemoClips.h"
#include "tests/support/VariedClips.h"
#include "tests/video/VideoScreenTest.h"
#include "video/JOVVideoBaseView.h"
#include "video/JOVVideoControlView.h"
#include "video/JOVVideoPlayerTools.h"
#include "video/JOVVideoView.h"

#include <gtest/gtest.h>

using namespace video_test;
using platform::testing::FakeReply;
using platform::testing::PlaybackWitness;
using platform::testing::samePixels;

namespace {

class FeedPlaybackTest;

// How the feed comes to lay out its first page.
struct Arrival {
    const char* name;
    std::function<void(FeedPlaybackTest&)> bring;
};

void PrintTo(const Arrival& arrival, std::ostream* out)
{
    *out << arrival.name;
}

// The recommend feed on GStreamer for real, its videos the demo clips, whose every frame differs.
// Each wait is bounded: a clip runs four seconds.
class FeedPlaybackTest : public VideoScreenTest, public ::testing::WithParamInterface<Arrival> {
public:
    static constexpr double patience = 15;

    FeedPlaybackTest() { env.environment().videoPlayers = players; }
    ~FeedPlaybackTest() override
    {
        // The streams end, on threads of their own, before the servers of their clips do and before
        // the test's check of GStreamer's warnings.
        if (feed)
            feed->destoryPlayer();
        EXPECT_TRUE(platform::gstreamer::GStreamerPipeline::waitUntilAllEnded(patience))
            << platform::gstreamer::GStreamerPipeline::running() << " pipelines did not stop";
    }

    // A page of the feed whose videos are these clips, or these addresses where a name is one.
    nlohmann::json feedPage(const std::vector<std::string>& names = { "clip-2.webm", "clip-1.webm", "clip-3.webm" }) const
    {
        auto list = nlohmann::json::array();
        for (const auto& clip : names) {
            auto record = video(std::to_string(1001 + list.size()));
            record["video_url"] = clip.starts_with("http") ? clip : clips.url(clip);
            list.push_back(record);
        }
        return reply(200, list);
    }

    void openWithVideos(const std::vector<std::string>& names = { "clip-2.webm", "clip-1.webm", "clip-3.webm" })
    {
        env.server().route(JOVVideoBaseView::listPath, FakeReply::json(feedPage(names)));
        feed = show(JOVVideoBaseView::init());
    }

    // The first page fails, and a pull on the empty feed brings the videos.
    void pullAfterAFailedFirstPage()
    {
        env.server().route(JOVVideoBaseView::listPath, FakeReply::text("Internal Server Error", 500));
        feed = show(JOVVideoBaseView::init());
        ASSERT_FALSE(feed->emptyView().isHidden());
        env.server().route(JOVVideoBaseView::listPath, FakeReply::json(feedPage()));
        const auto notice = feed->emptyView().frameInWindow();
        ASSERT_TRUE(ui.window().sendDrag({ notice.midX(), notice.midY() }, { notice.midX(), notice.midY() + 300 }));
        ui.pump();
        ASSERT_TRUE(feed->emptyView().isHidden());
    }

    // A finger across most of the page, and the start's wait.
    void swipeUp()
    {
        auto& pages = feed->videoView().scrollView();
        ASSERT_TRUE(ui.drag(pages, 0, -0.6 * pages.bounds().height()));
        ui.advance(JOVVideoView::startDelay);
    }
    bool waitForStatus(VideoPlayerStatus status)
    {
        return env.runUntil([&] { return wrapper().status() == status; }, patience);
    }
    // Until the picture has moved on from the one shown now.
    bool waitForNewFrames()
    {
        const auto shown = picture();
        return shown && env.runUntil([&] { return picture() && !samePixels(*shown, *picture()); }, patience);
    }

    JOVVideoPlayerTools& wrapper() { return feed->videoView().player(); }
    const std::shared_ptr<platform::graphics::Image>& picture() { return wrapper().player().pictureView()->picture(); }
    const platform::ui::Button& playIcon() const { return feed->videoView().topView().playBtn(); }

    DemoClips clips;
    std::shared_ptr<platform::gstreamer::GStreamerVideoPlayerFactory> players
        = std::make_shared<platform::gstreamer::GStreamerVideoPlayerFactory>();
    std::shared_ptr<JOVVideoBaseView> feed;
};

// The same feed, laid out with videos of the test's choice.
class FeedSwipeTest : public FeedPlaybackTest { };

} // namespace

TEST_P(FeedPlaybackTest, TheFirstVideoHoldsItsFirstFrameUntilATapAndTheBackgroundHoldsItUntilTheReturn)
{
    GetParam().bring(*this);
    // The player readies the video while the page settles, as it has time to on the phone.
    auto& readied = dynamic_cast<platform::gstreamer::GStreamerVideoPlayer&>(wrapper().player());
    ASSERT_TRUE(env.runUntil([&] { return readied.isPreparedFrameReady(); }, patience));
    ui.advance(JOVVideoView::startDelay);
    ASSERT_TRUE(env.runUntil([&] { return picture() != nullptr; }, patience));
    const auto first = picture();
    EXPECT_EQ(wrapper().status(), VideoPlayerStatus::paused);
    EXPECT_FALSE(playIcon().isHidden());

    // A second of the same clip plays elsewhere: the first video, had it played, would have moved on.
    PlaybackWitness witness(*players, clips.url("clip-2.webm"));
    ASSERT_TRUE(witness.runUntilPlayed(env, DemoClips::framesPerSecond));
    EXPECT_TRUE(samePixels(*first, *picture()));
    EXPECT_EQ(wrapper().status(), VideoPlayerStatus::paused);
    EXPECT_FALSE(playIcon().isHidden());

    const auto page = feed->videoView().topView().frameInWindow();
    ASSERT_TRUE(ui.tapAt({ page.midX(), page.midY() }));
    ui.advance(JOVVideoControlView::singleTapDelay);
    EXPECT_TRUE(env.runUntil([&] { return !samePixels(*first, *picture()); }, patience));
    EXPECT_EQ(wrapper().status(), VideoPlayerStatus::playing);
    EXPECT_TRUE(playIcon().isHidden());

    // The background holds it where it is (on the frame the pause settles on) ...
    platform::core::Application::current().enterBackground();
    EXPECT_EQ(wrapper().status(), VideoPlayerStatus::paused);
    ASSERT_TRUE(witness.runUntilPlayed(env, DemoClips::framesPerSecond / 5));
    const auto held = picture();
    ASSERT_TRUE(witness.runUntilPlayed(env, DemoClips::framesPerSecond));
    EXPECT_TRUE(samePixels(*held, *picture()));
    // ... and the return plays it on.
    platform::core::Application::current().enterForeground();
    ui.advance(JOVVideoPlayerTools::resumeDelay);
    EXPECT_TRUE(env.runUntil([&] { return !samePixels(*held, *picture()); }, patience));
    EXPECT_EQ(wrapper().status(), VideoPlayerStatus::playing);
}

// The swipe that once ended the app: from a looping video in its second pass to one whose address
// answers 404, with the loop's stream torn down while its frames still come. A GStreamer critical on
// any of its threads fails the test too (the test environment watches GLib's log).
TEST_F(FeedSwipeTest, AVideoLeftInItsSecondPassForOneThatIsMissingFailsQuietlyAndTheVideoAfterPlays)
{
    openWithVideos({ "clip-1.webm", "missing.webm", "clip-3.webm" });
    ui.advance(JOVVideoView::startDelay);
    ASSERT_TRUE(env.runUntil([&] { return picture() != nullptr; }, patience));
    const auto page = feed->videoView().topView().frameInWindow();
    ASSERT_TRUE(ui.tapAt({ page.midX(), page.midY() }));
    ui.advance(JOVVideoControlView::singleTapDelay);
    ASSERT_TRUE(waitForStatus(VideoPlayerStatus::ended));
    // The feed plays it again from its start, and its frames come again.
    ui.advance(JOVVideoView::loopDelay);
    ASSERT_TRUE(waitForStatus(VideoPlayerStatus::playing));
    ASSERT_TRUE(waitForNewFrames());
    ASSERT_TRUE(waitForNewFrames());

    swipeUp();
    ASSERT_TRUE(waitForStatus(VideoPlayerStatus::error));
    EXPECT_EQ(picture(), nullptr);
    EXPECT_FALSE(wrapper().isPlaying());

    // The player is not the worse for it: the next video plays.
    swipeUp();
    ASSERT_TRUE(env.runUntil([&] { return wrapper().status() == VideoPlayerStatus::playing && picture() != nullptr; }, patience));
    EXPECT_TRUE(waitForNewFrames());
}

// Most static servers ignore byte ranges: the loop's seek fails as the stream reads again, and the
// video plays again from a fresh start of its address, pass after pass.
TEST_F(FeedSwipeTest, AVideoFromAServerWithoutByteRangesLoopsAndKeepsPlaying)
{
    VariedClips varied;
    openWithVideos({ varied.url(VariedClips::Server::rangeless, "short.webm"), "clip-1.webm", "clip-3.webm" });
    ui.advance(JOVVideoView::startDelay);
    ASSERT_TRUE(env.runUntil([&] { return picture() != nullptr; }, patience));
    const auto page = feed->videoView().topView().frameInWindow();
    ASSERT_TRUE(ui.tapAt({ page.midX(), page.midY() }));
    ui.advance(JOVVideoControlView::singleTapDelay);
    // Five passes of a two-second clip.
    for (int pass = 1; pass <= 5; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        ASSERT_TRUE(waitForStatus(VideoPlayerStatus::ended));
        ui.advance(JOVVideoView::loopDelay);
        ASSERT_TRUE(env.runUntil([&] { return wrapper().status() == VideoPlayerStatus::playing; }, patience));
        ASSERT_TRUE(waitForNewFrames());
    }
    EXPECT_TRUE(wrapper().isPlaying());
    EXPECT_TRUE(playIcon().isHidden());
}

INSTANTIATE_TEST_SUITE_P(EveryFirstPage, FeedPlaybackTest,
    ::testing::Values(Arrival { "AtTheFirstLaunch", [](auto& test) { test.openWithVideos(); } },
        Arrival { "ByAPullAfterAFailedFirstPage", [](auto& test) { test.pullAfterAFailedFirstPage(); } }),
    [](const ::testing::TestParamInfo<Arrival>& arrival) { return std::string(arrival.param.name); });
