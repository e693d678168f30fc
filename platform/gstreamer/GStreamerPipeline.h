#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

typedef struct _GstElement GstElement;

namespace platform::gstreamer {

// One stream's pipeline, driven from a thread of its own. Every GStreamer call that may wait for the
// pipeline's streaming threads (a change of state, a flushing seek) runs there, in the order asked,
// so the thread that asks (the main one) never waits for a streaming thread, however long the
// pipeline takes or if it never answers. What comes of a call goes to the callbacks given, on the
// pipeline's thread.
//
// The pipeline is started paused. A newer change of state that comes while an older one still waits
// to run replaces it: only the state last asked for counts. The end lets go of the pipeline only once
// it has stopped: it is set to NULL until it is there (a pipeline that does not get there is retried,
// and kept, rather than dropped while its threads run); then `letGo` runs, with nothing of the
// pipeline's running any more, and the pipeline's reference goes. Changes asked for before the end
// that have not run yet never run; the end of a pipeline still opening waits for its opening.
//
// The thread ends with its pipeline; running() counts the pipelines not yet let go, in the whole
// process. Made, driven and ended on one thread (the main one).
class GStreamerPipeline {
public:
    // What comes of the calls, on the pipeline's thread.
    struct Outcomes {
        // The pipeline cannot start.
        std::function<void(const std::string& reason)> failed;
        // A seek is about to flush the pipeline.
        std::function<void()> seeking;
        // The source cannot seek to the start.
        std::function<void()> seekRefused;
        // The pipeline has stopped: take back what its elements hold of ours.
        std::function<void(GstElement* pipeline)> letGo;
    };

    // Takes over the reference on `pipeline` and starts it, paused, on a new thread.
    static std::shared_ptr<GStreamerPipeline> start(GstElement* pipeline, Outcomes outcomes);
    GStreamerPipeline(const GStreamerPipeline&) = delete;
    GStreamerPipeline& operator=(const GStreamerPipeline&) = delete;
    ~GStreamerPipeline();

    void setPlaying(bool playing);
    // A flushing seek to the start.
    void seekToStart();
    // Stops the pipeline and lets it go, on its thread; returns at once. Nothing asked after it runs.
    void end();

    // Pipelines of the process not yet let go.
    static std::size_t running();
    // Waits, at most `seconds` of real time, until every pipeline of the process has been let go.
    static bool waitUntilAllEnded(double seconds);
    // Waits, at most `seconds` of real time, until every pipeline asked to end has been let go.
    static bool waitUntilNoneEnding(double seconds);

private:
    enum class Command { play, pause, seek };

    GStreamerPipeline(GstElement* pipeline, Outcomes outcomes);
    void ask(Command command);
    void run();
    // Sets the pipeline to NULL until it is there.
    void stop();

    GstElement* const m_pipeline;
    // Read and finally dropped on the pipeline's thread only.
    Outcomes m_outcomes;
    std::mutex m_lock;
    std::condition_variable m_asked;
    std::deque<Command> m_commands;
    bool m_ending { false };
};

} // namespace platform::gstreamer
