#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

namespace platform::core {
class RunLoop;
}

namespace platform::graphics {
class Image;
}

namespace platform::gstreamer {

class GStreamerVideoPlayer;

// One URL's GStreamer pipeline: `playbin` with its video into an app sink of BGRA frames and its
// sound into a sink that drops it. What GStreamer's threads see (frames, the end, errors, buffering)
// goes to the player on the main run loop, tagged with the stream's id, and only while the player
// lives. Frames wait for the main thread one at a time: a newer frame replaces one not yet taken, so
// a busy main thread never makes them pile up. Destroying the stream stops the pipeline and waits
// for its threads, so nothing of it is sent afterwards. Made, driven and destroyed on the main thread.
class GStreamerStream {
public:
    // Paused once its first frame is decoded; setPlaying() lets it play. Null when GStreamer cannot
    // make the pipeline or refuses to start it.
    static std::unique_ptr<GStreamerStream> open(const std::string& url, std::uint64_t id, GStreamerVideoPlayer& player,
        std::weak_ptr<void> playerAlive, std::shared_ptr<core::RunLoop> runLoop);
    ~GStreamerStream();
    GStreamerStream(const GStreamerStream&) = delete;
    GStreamerStream& operator=(const GStreamerStream&) = delete;

    std::uint64_t id() const { return m_id; }
    // Playing, or paused on the frame shown. A pause that comes before the sink played a frame since it
    // was let play waits for that frame: a GStreamer sink paused while it still holds the frame it
    // prerolled takes that frame for a new preroll and plays on, paused in name only.
    void setPlaying(bool playing);
    // The main thread took a frame that the sink played: a pause that waited for one applies now.
    void framePlayed();
    // A flushing seek to the start; false when the source cannot seek.
    bool seekToStart();

private:
    GStreamerStream(std::uint64_t id, GStreamerVideoPlayer& player, std::weak_ptr<void> playerAlive,
        std::shared_ptr<core::RunLoop> runLoop);

    // Any thread: runs `task` with the player on the main thread, unless the player is gone by then.
    void deliver(std::function<void(GStreamerVideoPlayer&)> task) const;
    // Any thread: the frame the sink holds, and the bus's news of the end, errors and buffering.
    void deliverFrame(GstElement* sink, bool preroll) const;
    void deliverMessage(GstMessage* message) const;

    // The frame on its way to the main thread, shared with the task that takes it there.
    struct FrameSlot {
        std::mutex lock;
        std::shared_ptr<graphics::Image> frame;
        bool playing { false };
        bool posted { false };
        // The sink played a frame since the pipeline was let play or flushed.
        bool playedSinceLetPlay { false };
    };

    void setPlayedSinceLetPlay(bool played);

    std::uint64_t m_id;
    std::shared_ptr<FrameSlot> m_frames { std::make_shared<FrameSlot>() };
    GStreamerVideoPlayer& m_player;
    std::weak_ptr<void> m_playerAlive;
    std::weak_ptr<core::RunLoop> m_runLoop;
    GstElement* m_pipeline { nullptr };
    // The pipeline was last set playing; a pause waits for the sink's next played frame.
    bool m_letPlay { false };
    bool m_pauseDue { false };
};

} // namespace platform::gstreamer
