#include "platform/gstreamer/GStreamerPipeline.h"
#include "platform/gstreamer/GStreamerVideoPlayerFactory.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>
#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <string>

#include <unistd.h>

using platform::gstreamer::GStreamerPipeline;

namespace {

// Pipelines of the test's own, driven through GStreamerPipeline, with a reference of the test's so
// that it can look at them after they were let go. Each wait is bounded, generously.
class GStreamerPipelineTest : public platform::testing::EnvironmentTest {
protected:
    static constexpr double patience = 30;

    ~GStreamerPipelineTest() override
    {
        EXPECT_TRUE(GStreamerPipeline::waitUntilAllEnded(patience));
        letGoOfLooked();
    }

    void letGoOfLooked()
    {
        if (looked)
            gst_object_unref(looked);
        looked = nullptr;
    }

    // A pipeline that plays for as long as it is let, at the pace of its clock.
    std::shared_ptr<GStreamerPipeline> start(const char* description = "videotestsrc ! video/x-raw,framerate=25/1 ! fakesink sync=true")
    {
        letGoOfLooked();
        GstElement* pipeline = gst_parse_launch(description, nullptr);
        EXPECT_NE(pipeline, nullptr);
        looked = GST_ELEMENT(gst_object_ref(pipeline));
        GStreamerPipeline::Outcomes outcomes;
        outcomes.failed = [this](const std::string&) { failed = true; };
        outcomes.seekRefused = [this] { seekRefused = true; };
        outcomes.letGo = [this](GstElement* stopped) {
            GstState state = GST_STATE_VOID_PENDING;
            gst_element_get_state(stopped, &state, nullptr, 0);
            stoppedState = state;
        };
        return GStreamerPipeline::start(pipeline, std::move(outcomes));
    }

    GstState state() const
    {
        GstState current = GST_STATE_VOID_PENDING;
        gst_element_get_state(looked, &current, nullptr, 0);
        return current;
    }
    bool settlesIn(GstState wanted)
    {
        return env.runUntil([&] { return state() == wanted; }, patience);
    }

    platform::gstreamer::GStreamerVideoPlayerFactory factory;
    GstElement* looked { nullptr };
    std::atomic<bool> failed { false };
    std::atomic<bool> seekRefused { false };
    std::atomic<GstState> stoppedState { GST_STATE_VOID_PENDING };
};

} // namespace

TEST_F(GStreamerPipelineTest, ThePipelineSettlesInTheStateAskedForLast)
{
    ASSERT_TRUE(factory.isAvailable());
    auto pipeline = start();
    ASSERT_TRUE(settlesIn(GST_STATE_PAUSED));
    // Asked this way and that faster than they can be made: the last word holds.
    for (int flip = 0; flip < 20; ++flip)
        pipeline->setPlaying(flip % 2 == 0);
    pipeline->setPlaying(true);
    EXPECT_TRUE(settlesIn(GST_STATE_PLAYING));
    pipeline->setPlaying(false);
    EXPECT_TRUE(settlesIn(GST_STATE_PAUSED));
    pipeline->seekToStart();
    pipeline->end();
    EXPECT_TRUE(GStreamerPipeline::waitUntilAllEnded(patience));
    EXPECT_FALSE(failed);
    EXPECT_FALSE(seekRefused);
}

TEST_F(GStreamerPipelineTest, APipelineIsLetGoOnlyOnceItHasStoppedEvenWhileItOpens)
{
    ASSERT_TRUE(factory.isAvailable());
    const std::size_t before = GStreamerPipeline::running();
    auto pipeline = start();
    pipeline->setPlaying(true);
    // Ended at once, while it opens; what is asked after the end is not made.
    pipeline->end();
    pipeline->setPlaying(true);
    pipeline->seekToStart();
    EXPECT_TRUE(GStreamerPipeline::waitUntilAllEnded(patience));
    EXPECT_EQ(GStreamerPipeline::running(), before);
    EXPECT_EQ(stoppedState.load(), GST_STATE_NULL);
    EXPECT_EQ(state(), GST_STATE_NULL);
    // The test's reference is the last one now: dropping it disposes a stopped pipeline, which GLib
    // would otherwise warn of and fail the test.
    EXPECT_EQ(GST_OBJECT_REFCOUNT_VALUE(looked), 1);
}

TEST_F(GStreamerPipelineTest, APipelineThatCannotStartOrSeekSaysSo)
{
    ASSERT_TRUE(factory.isAvailable());
    // A file that is not there cannot even open.
    auto missing = start("filesrc location=/nonexistent/clip.webm ! fakesink");
    EXPECT_TRUE(env.runUntil([&] { return failed.load(); }, patience));
    missing->end();
    EXPECT_TRUE(GStreamerPipeline::waitUntilAllEnded(patience));

    // A pipe cannot seek.
    int ends[2] = { -1, -1 };
    ASSERT_EQ(pipe(ends), 0);
    const std::string reading = "fdsrc fd=" + std::to_string(ends[0]) + " ! fakesink async=false";
    auto piped = start(reading.c_str());
    piped->setPlaying(true);
    ASSERT_TRUE(settlesIn(GST_STATE_PLAYING));
    piped->seekToStart();
    EXPECT_TRUE(env.runUntil([&] { return seekRefused.load(); }, patience));
    piped->end();
    EXPECT_TRUE(GStreamerPipeline::waitUntilAllEnded(patience));
    close(ends[1]);
    close(ends[0]);
}
