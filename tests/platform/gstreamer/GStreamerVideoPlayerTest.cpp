#include "platform/gstreamer/GStreamerHttpSource.h"
#include "platform/gstreamer/GStreamerPipeline.h"
#include "platform/gstreamer/GStreamerVideoPlayer.h"
#include "platform/gstreamer/GStreamerVideoPlayerFactory.h"
#include "platform/testing/CapturedLog.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/PixelCount.h"
#include "platform/testing/PlaybackWitness.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"
#include "tests/support/DemoClips.h"
#include "tests/support/VariedClips.h"

#include <gmock/gmock.h>
#include <gst/gst.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using platform::sdk::VideoPlayEvent;
using platform::sdk::VideoPlayer;
using platform::testing::EnvironmentTest;
using platform::testing::PlaybackWitness;
using platform::testing::samePixels;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// Writes down every event, with its parameters.
class EventLog : public platform::sdk::VideoPlayerListener {
public:
    struct Event {
        int code;
        nlohmann::json parameters;
    };
    std::vector<Event> events;
    // Plays the clip again at its end, as the feed does.
    bool loops { false };

    void onPlayEvent(VideoPlayer& player, int event, const nlohmann::json& parameters) override
    {
        events.push_back({ event, parameters });
        if (loops && event == VideoPlayEvent::playEnd)
            player.resume();
    }

    std::vector<int> codes() const
    {
        std::vector<int> all;
        for (const auto& event : events)
            all.push_back(event.code);
        return all;
    }
    int count(int code) const
    {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [code](const Event& event) { return event.code == code; }));
    }
};

// A player of a test's own, beside the fixture's, and what it heard and showed.
struct Subject {
    Subject(platform::gstreamer::GStreamerVideoPlayerFactory& factory, std::string named)
        : name(std::move(named))
        , player(factory.makePlayer())
    {
        player->setListener(log);
    }

    platform::gstreamer::GStreamerVideoPlayer& readied() { return dynamic_cast<platform::gstreamer::GStreamerVideoPlayer&>(*player); }
    bool showsPicture() const { return player->pictureView()->picture() != nullptr; }

    std::string name;
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
    std::shared_ptr<VideoPlayer> player;
    std::shared_ptr<platform::graphics::Image> first;
};

// The demo clips from a real HTTP server with byte ranges, played by GStreamer for real. Each wait is
// bounded: a clip runs four seconds.
class GStreamerVideoPlayerTest : public EnvironmentTest {
protected:
    static constexpr double patience = 15;

    GStreamerVideoPlayerTest()
    {
        player = factory.makePlayer();
        player->setListener(log);
        player->attachPicture(*page, 0);
    }
    ~GStreamerVideoPlayerTest() override
    {
        // Pipelines stop on threads of their own: they end before the servers of their clips do, and
        // before the test's check of GStreamer's warnings.
        player.reset();
        EXPECT_TRUE(platform::gstreamer::GStreamerPipeline::waitUntilAllEnded(patience))
            << platform::gstreamer::GStreamerPipeline::running() << " pipelines did not stop";
    }

    std::string clip(const std::string& name) const { return clips.url(name); }
    bool waitFor(int code, int times = 1)
    {
        return env.runUntil([&] { return log->count(code) >= times; }, patience);
    }
    // Runs the loop in real time without waiting for anything.
    void runFor(double seconds)
    {
        env.runLoop().runUntil([] { return false; }, seconds);
    }

    DemoClips clips;
    platform::gstreamer::GStreamerVideoPlayerFactory factory;
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
    std::shared_ptr<platform::ui::View> page = platform::ui::View::make(platform::ui::Rect { 0, 0, 90, 160 });
    std::shared_ptr<VideoPlayer> player;
};

TEST_F(GStreamerVideoPlayerTest, AClipPlaysIntoThePictureToItsEndAndAResumePlaysItAgain)
{
    ASSERT_TRUE(factory.isAvailable());
    ASSERT_EQ(player->startPlay(clip("clip-1.webm")), 0);
    ASSERT_TRUE(waitFor(VideoPlayEvent::playBegin));
    EXPECT_TRUE(player->isPlaying());
    // The wait for data, the size, then frames that play; all on the main thread, in that order.
    const auto codes = log->codes();
    const auto size = std::find(codes.begin(), codes.end(), VideoPlayEvent::sizeChanged);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), VideoPlayEvent::loading);
    ASSERT_NE(size, codes.end());
    EXPECT_LT(size, std::find(codes.begin(), codes.end(), VideoPlayEvent::playBegin));
    const auto& sized = log->events[static_cast<std::size_t>(size - codes.begin())].parameters;
    EXPECT_EQ(sized[VideoPlayEvent::parameter1], 360);
    EXPECT_EQ(sized[VideoPlayEvent::parameter2], 640);

    // The picture is the clip's: its deep blue fills the view it is attached to.
    ASSERT_TRUE(player->pictureView()->picture());
    EXPECT_EQ(player->pictureView()->superview(), page.get());
    page->layoutIfNeeded();
    const auto drawn = platform::ui::Renderer::render(*page, 1);
    EXPECT_GT(platform::testing::pixelsNear(*drawn, { 0, 0, 90, 160 }, platform::graphics::Color::fromRGB(0x1E3A8A)), 90 * 160 / 2);

    ASSERT_TRUE(waitFor(VideoPlayEvent::playEnd));
    EXPECT_FALSE(player->isPlaying());
    // From the start again: a seek over the server's byte ranges, and the frames play once more.
    player->resume();
    ASSERT_TRUE(waitFor(VideoPlayEvent::playBegin, 2));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_THAT(log->codes(), Not(Contains(VideoPlayEvent::connectionFailed)));
}

TEST_F(GStreamerVideoPlayerTest, AStartPausedWithinItsTurnHoldsItsFirstFrameHoweverItsStreamWasReadied)
{
    // Players side by side, two of each way, for a sink that misses a pause does not miss it always.
    struct Readiness {
        const char* name;
        bool prepared;
        bool frameReady;
    };
    std::vector<Subject> subjects;
    for (int copy = 0; copy < 2; ++copy) {
        for (const auto& way : { Readiness { "opened by the start", false, false }, Readiness { "prepared, still loading", true, false },
                 Readiness { "prepared up to its first frame", true, true } }) {
            auto& subject = subjects.emplace_back(factory, way.name);
            if (way.prepared)
                subject.readied().prepare(clip("clip-2.webm"));
            if (way.frameReady) {
                ASSERT_TRUE(env.runUntil([&] { return subject.readied().isPreparedFrameReady(); }, patience));
            }
        }
    }
    for (auto& subject : subjects) {
        ASSERT_EQ(subject.player->startPlay(clip("clip-2.webm")), 0);
        subject.player->pause();
    }
    ASSERT_TRUE(env.runUntil([&] { return std::ranges::all_of(subjects, &Subject::showsPicture); }, patience));
    for (auto& subject : subjects)
        subject.first = subject.player->pictureView()->picture();

    // A second of the same clip plays elsewhere: one of these, had it played, would have moved on.
    PlaybackWitness witness(factory, clip("clip-2.webm"));
    ASSERT_TRUE(witness.runUntilPlayed(env, DemoClips::framesPerSecond));
    for (const auto& subject : subjects) {
        SCOPED_TRACE(subject.name);
        EXPECT_TRUE(samePixels(*subject.first, *subject.player->pictureView()->picture()));
        EXPECT_FALSE(subject.player->isPlaying());
        EXPECT_THAT(subject.log->codes(), ElementsAre(VideoPlayEvent::loading, VideoPlayEvent::sizeChanged));
    }

    for (auto& subject : subjects)
        subject.player->resume();
    EXPECT_TRUE(env.runUntil([&] {
        return std::ranges::all_of(subjects, [](const Subject& subject) {
            return subject.log->count(VideoPlayEvent::playBegin) == 1 && !samePixels(*subject.first, *subject.player->pictureView()->picture());
        });
    }, patience));
}

TEST_F(GStreamerVideoPlayerTest, APauseSoonAfterPlayingResumedHoldsThePicture)
{
    // GStreamer's sink, paused again just after it was let play, may miss the pause and play on; it
    // does not always, so several players try at once.
    std::vector<Subject> subjects;
    for (int copy = 0; copy < 6; ++copy) {
        auto& subject = subjects.emplace_back(factory, "player " + std::to_string(copy));
        ASSERT_EQ(subject.player->startPlay(clip("clip-2.webm")), 0);
        subject.player->pause();
    }
    ASSERT_TRUE(env.runUntil([&] { return std::ranges::all_of(subjects, &Subject::showsPicture); }, patience));
    for (auto& subject : subjects) {
        subject.player->resume();
        // The turn ends, and with it the wait to play.
        env.pump();
        subject.player->pause();
    }

    PlaybackWitness witness(factory, clip("clip-2.webm"));
    // The pauses settle on a frame each sink held, perhaps the one after the picture shown ...
    ASSERT_TRUE(witness.runUntilPlayed(env, DemoClips::framesPerSecond / 5));
    for (auto& subject : subjects)
        subject.first = subject.player->pictureView()->picture();
    // ... and stay there.
    ASSERT_TRUE(witness.runUntilPlayed(env, DemoClips::framesPerSecond));
    for (const auto& subject : subjects) {
        SCOPED_TRACE(subject.name);
        EXPECT_TRUE(samePixels(*subject.first, *subject.player->pictureView()->picture()));
        EXPECT_FALSE(subject.player->isPlaying());
    }
}

TEST_F(GStreamerVideoPlayerTest, APreparedClipShowsItsFirstFrameOnTheTurnOfItsStartAndPlaysOn)
{
    auto& prepared = dynamic_cast<platform::gstreamer::GStreamerVideoPlayer&>(*player);
    prepared.prepare(clip("clip-2.webm"));
    ASSERT_TRUE(env.runUntil([&] { return prepared.isPreparedFrameReady(); }, patience));
    // Prepared, nothing is shown or said.
    EXPECT_EQ(player->pictureView()->picture(), nullptr);
    EXPECT_TRUE(log->events.empty());
    EXPECT_FALSE(player->isPlaying());

    ASSERT_EQ(player->startPlay(clip("clip-2.webm")), 0);
    EXPECT_FALSE(prepared.isPreparedFrameReady());
    env.pump();
    ASSERT_NE(player->pictureView()->picture(), nullptr);
    EXPECT_EQ(player->pictureView()->picture()->pixelWidth(), 360);
    // Playing may begin as soon as the start lets it, on a busy machine within that same turn.
    const auto codes = log->codes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_THAT(std::vector(codes.begin(), codes.begin() + 2), ElementsAre(VideoPlayEvent::loading, VideoPlayEvent::sizeChanged));
    ASSERT_TRUE(waitFor(VideoPlayEvent::playBegin));
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(GStreamerVideoPlayerTest, APreparationGoesWithAStopOrAnotherURLAndOneThatFailsLeavesTheStartToSaySo)
{
    auto& prepared = dynamic_cast<platform::gstreamer::GStreamerVideoPlayer&>(*player);
    prepared.prepare(clip("clip-1.webm"));
    ASSERT_TRUE(env.runUntil([&] { return prepared.isPreparedFrameReady(); }, patience));
    player->stopPlay();
    EXPECT_FALSE(prepared.isPreparedFrameReady());
    runFor(0.3);
    EXPECT_TRUE(log->events.empty());

    // Another URL starts afresh; its first frame is its own.
    prepared.prepare(clip("clip-1.webm"));
    ASSERT_EQ(player->startPlay(clip("clip-4.webm")), 0);
    ASSERT_TRUE(env.runUntil([&] { return player->pictureView()->picture() != nullptr; }, patience));
    EXPECT_EQ(player->pictureView()->picture()->pixelWidth(), 640);
    player->stopPlay();

    platform::testing::CapturedLog failures;
    log->events.clear();
    prepared.prepare(clip("missing.webm"));
    runFor(0.5);
    EXPECT_TRUE(log->events.empty());
    EXPECT_TRUE(failures.lines().empty());
    ASSERT_EQ(player->startPlay(clip("missing.webm")), 0);
    EXPECT_TRUE(waitFor(VideoPlayEvent::connectionFailed));
    EXPECT_EQ(failures.lines().size(), 1u);
}

TEST_F(GStreamerVideoPlayerTest, NothingOfAStoppedStreamArrivesAndTheNextStartsAfresh)
{
    ASSERT_EQ(player->startPlay(clip("clip-2.webm")), 0);
    ASSERT_TRUE(waitFor(VideoPlayEvent::playBegin));
    player->stopPlay();
    EXPECT_EQ(player->pictureView()->picture(), nullptr);
    const auto heard = log->events.size();
    runFor(0.5);
    EXPECT_EQ(log->events.size(), heard);
    EXPECT_EQ(player->pictureView()->picture(), nullptr);
    EXPECT_FALSE(player->isPlaying());

    ASSERT_EQ(player->startPlay(clip("clip-3.webm")), 0);
    ASSERT_TRUE(waitFor(VideoPlayEvent::playBegin, 2));
    EXPECT_EQ(log->count(VideoPlayEvent::sizeChanged), 2);
}

TEST_F(GStreamerVideoPlayerTest, AClipLeftInItsSecondPassForAMissingOneFailsOnceAndNothingOfTheLoopArrives)
{
    // Players side by side: the loop's stream is torn down while its threads still hand over frames,
    // which does not go wrong every time it happens. A GStreamer critical on any of their threads
    // fails the test too.
    std::vector<Subject> subjects;
    for (int copy = 0; copy < 3; ++copy) {
        auto& subject = subjects.emplace_back(factory, "player " + std::to_string(copy));
        ASSERT_EQ(subject.player->startPlay(clip("clip-1.webm")), 0);
    }
    ASSERT_TRUE(env.runUntil([&] {
        return std::ranges::all_of(subjects, [](const Subject& subject) { return subject.log->count(VideoPlayEvent::playEnd) == 1; });
    }, patience));
    for (auto& subject : subjects)
        subject.player->resume();
    // Well into the second pass: it began, and its picture moved on.
    ASSERT_TRUE(env.runUntil([&] {
        return std::ranges::all_of(subjects, [](Subject& subject) {
            if (subject.log->count(VideoPlayEvent::playBegin) < 2)
                return false;
            if (!subject.first)
                subject.first = subject.player->pictureView()->picture();
            return subject.first && !samePixels(*subject.first, *subject.player->pictureView()->picture());
        });
    }, patience));

    platform::testing::CapturedLog failures;
    for (auto& subject : subjects) {
        subject.log->events.clear();
        ASSERT_EQ(subject.player->startPlay(clip("missing.webm")), 0);
    }
    ASSERT_TRUE(env.runUntil([&] {
        return std::ranges::all_of(subjects, [](const Subject& subject) { return subject.log->count(VideoPlayEvent::connectionFailed) == 1; });
    }, patience));
    runFor(0.5);
    for (const auto& subject : subjects) {
        SCOPED_TRACE(subject.name);
        EXPECT_THAT(subject.log->codes(), ElementsAre(VideoPlayEvent::loading, VideoPlayEvent::connectionFailed));
        EXPECT_EQ(subject.player->pictureView()->picture(), nullptr);
        EXPECT_FALSE(subject.player->isPlaying());
    }
    EXPECT_EQ(failures.lines().size(), subjects.size());
}

TEST_F(GStreamerVideoPlayerTest, AShortClipFromAServerWithoutByteRangesLoopsAndKeepsMoving)
{
    // A server that answers the loop's ranged request with the whole file fails the seek only as the
    // source reads again; one that sends no length refuses it at once. Both loop by opening the clip
    // afresh, side by side.
    VariedClips varied;
    std::vector<Subject> subjects;
    subjects.emplace_back(factory, "a plain 200 for the ranged request");
    subjects.emplace_back(factory, "no length");
    const VariedClips::Server servers[] = { VariedClips::Server::rangeless, VariedClips::Server::chunked };
    for (std::size_t at = 0; at < subjects.size(); ++at) {
        subjects[at].log->loops = true;
        ASSERT_EQ(subjects[at].player->startPlay(varied.url(servers[at], "short.webm")), 0);
    }
    // Over nine seconds of a two-second clip: the fifth pass has begun ...
    constexpr int passes = 5;
    ASSERT_TRUE(env.runUntil([&] {
        return std::ranges::all_of(subjects, [](const Subject& subject) {
            return subject.log->count(VideoPlayEvent::playBegin) >= passes || subject.log->count(VideoPlayEvent::connectionFailed) > 0;
        });
    }, 4 * patience));
    for (auto& subject : subjects) {
        SCOPED_TRACE(subject.name);
        EXPECT_EQ(subject.log->count(VideoPlayEvent::connectionFailed), 0);
        EXPECT_GE(subject.log->count(VideoPlayEvent::playEnd), passes - 1);
        subject.first = subject.player->pictureView()->picture();
        ASSERT_NE(subject.first, nullptr);
    }
    // ... and it still moves.
    EXPECT_TRUE(env.runUntil([&] {
        return std::ranges::all_of(subjects, [](const Subject& subject) {
            return subject.player->isPlaying() && !samePixels(*subject.first, *subject.player->pictureView()->picture());
        });
    }, patience));
}

TEST_F(GStreamerVideoPlayerTest, WebAddressesAreReadByThePlatformsOwnSource)
{
    // GStreamer's own web source crashes in libsoup when a request is cancelled as its answer comes.
    for (const char* address : { "http://127.0.0.1/videos/clip-1.webm", "https://127.0.0.1/videos/clip-1.webm" }) {
        GstElement* source = gst_element_make_from_uri(GST_URI_SRC, address, nullptr, nullptr);
        ASSERT_NE(source, nullptr) << address;
        GstElementFactory* made = gst_element_get_factory(source);
        EXPECT_STREQ(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(made)), platform::gstreamer::GStreamerHttpSource::elementName) << address;
        gst_object_unref(gst_object_ref_sink(source));
    }
}

TEST_F(GStreamerVideoPlayerTest, AStartWithoutAReadableURLIsRefusedAndAStreamThatCannotComeFails)
{
    for (const char* url : { "", "not a url", "nothing://127.0.0.1/clip.webm" })
        EXPECT_NE(player->startPlay(url), 0) << url;
    EXPECT_TRUE(log->events.empty());

    platform::testing::CapturedLog failures;
    std::string refused;
    {
        platform::testing::LoopbackServer gone;
        refused = gone.baseURL() + "/videos/clip-1.webm";
    }
    for (const auto& url : { clip("missing.webm"), refused }) {
        log->events.clear();
        ASSERT_EQ(player->startPlay(url), 0) << url;
        EXPECT_TRUE(waitFor(VideoPlayEvent::connectionFailed)) << url;
        EXPECT_FALSE(player->isPlaying()) << url;
        EXPECT_EQ(player->pictureView()->picture(), nullptr) << url;
    }
    EXPECT_EQ(failures.lines().size(), 2u);
}

} // namespace
