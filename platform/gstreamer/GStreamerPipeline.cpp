#include "platform/gstreamer/GStreamerPipeline.h"

#include "platform/core/Log.h"

#include <gst/gst.h>

#include <chrono>
#include <thread>
#include <utility>

namespace platform::gstreamer {

namespace {

// The pipelines of the process not yet let go. Never destroyed: a pipeline's thread may still end
// while the process exits.
struct Census {
    std::mutex lock;
    std::condition_variable changed;
    std::size_t running { 0 };
    // Of those, the ones asked to end.
    std::size_t ending { 0 };
};

Census& census()
{
    static auto* const shared = new Census();
    return *shared;
}

// How long a pipeline may take to stop before a line says so, and how often it is asked again.
constexpr auto slowStop = std::chrono::seconds(5);
constexpr auto stopRetry = std::chrono::milliseconds(50);

} // namespace

std::shared_ptr<GStreamerPipeline> GStreamerPipeline::start(GstElement* pipeline, Outcomes outcomes)
{
    std::shared_ptr<GStreamerPipeline> made(new GStreamerPipeline(pipeline, std::move(outcomes)));
    {
        auto& all = census();
        const std::lock_guard hold(all.lock);
        ++all.running;
    }
    // The thread keeps the pipeline until it has let it go; nobody waits for the thread itself.
    std::thread([made] {
        made->run();
    }).detach();
    return made;
}

GStreamerPipeline::GStreamerPipeline(GstElement* pipeline, Outcomes outcomes)
    : m_pipeline(pipeline)
    , m_outcomes(std::move(outcomes))
{
}

GStreamerPipeline::~GStreamerPipeline() = default;

void GStreamerPipeline::setPlaying(bool playing)
{
    ask(playing ? Command::play : Command::pause);
}

void GStreamerPipeline::seekToStart()
{
    ask(Command::seek);
}

void GStreamerPipeline::ask(Command command)
{
    {
        const std::lock_guard hold(m_lock);
        if (m_ending)
            return;
        // A change of state not yet made gives way to the newer one; a seek keeps its place.
        if (command != Command::seek && !m_commands.empty() && m_commands.back() != Command::seek)
            m_commands.back() = command;
        else
            m_commands.push_back(command);
    }
    m_asked.notify_one();
}

void GStreamerPipeline::end()
{
    {
        const std::lock_guard hold(m_lock);
        if (m_ending)
            return;
        m_ending = true;
        m_commands.clear();
    }
    {
        auto& all = census();
        const std::lock_guard hold(all.lock);
        ++all.ending;
    }
    m_asked.notify_one();
}

void GStreamerPipeline::run()
{
    bool ending = false;
    {
        const std::lock_guard hold(m_lock);
        ending = m_ending;
    }
    if (!ending && gst_element_set_state(m_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE && m_outcomes.failed)
        m_outcomes.failed("the pipeline cannot start");
    for (;;) {
        Command command;
        {
            std::unique_lock hold(m_lock);
            m_asked.wait(hold, [this] { return m_ending || !m_commands.empty(); });
            if (m_ending)
                break;
            command = m_commands.front();
            m_commands.pop_front();
        }
        switch (command) {
        case Command::play:
            gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
            break;
        case Command::pause:
            gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
            break;
        case Command::seek:
            if (m_outcomes.seeking)
                m_outcomes.seeking();
            if (!gst_element_seek_simple(m_pipeline, GST_FORMAT_TIME, static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0)
                && m_outcomes.seekRefused)
                m_outcomes.seekRefused();
            break;
        }
    }
    stop();
    if (m_outcomes.letGo)
        m_outcomes.letGo(m_pipeline);
    // What the callbacks hold goes with the pipeline, before it counts as let go.
    m_outcomes = {};
    gst_object_unref(m_pipeline);

    auto& all = census();
    {
        const std::lock_guard hold(all.lock);
        --all.running;
        --all.ending;
    }
    all.changed.notify_all();
}

void GStreamerPipeline::stop()
{
    const auto began = std::chrono::steady_clock::now();
    bool told = false;
    for (;;) {
        const GstStateChangeReturn result = gst_element_set_state(m_pipeline, GST_STATE_NULL);
        GstState state = GST_STATE_VOID_PENDING;
        gst_element_get_state(m_pipeline, &state, nullptr, 0);
        if (result != GST_STATE_CHANGE_FAILURE && state == GST_STATE_NULL)
            return;
        if (!told && std::chrono::steady_clock::now() - began > slowStop) {
            told = true;
            core::Log::warning("a video stream does not stop; it is kept until it does");
        }
        std::this_thread::sleep_for(stopRetry);
    }
}

std::size_t GStreamerPipeline::running()
{
    auto& all = census();
    const std::lock_guard hold(all.lock);
    return all.running;
}

bool GStreamerPipeline::waitUntilAllEnded(double seconds)
{
    auto& all = census();
    std::unique_lock hold(all.lock);
    return all.changed.wait_for(hold, std::chrono::duration<double>(seconds), [&all] { return all.running == 0; });
}

bool GStreamerPipeline::waitUntilNoneEnding(double seconds)
{
    auto& all = census();
    std::unique_lock hold(all.lock);
    return all.changed.wait_for(hold, std::chrono::duration<double>(seconds), [&all] { return all.ending == 0; });
}

} // namespace platform::gstreamer
