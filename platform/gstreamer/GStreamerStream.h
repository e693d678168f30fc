#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::core {
class RunLoop;
}

namespace platform::gstreamer {

class GStreamerPipeline;
class GStreamerVideoPlayer;

// One URL's GStreamer pipeline: `playbin` with its video into an app sink of BGRA frames and its
// sound into a sink that drops it. What GStreamer's threads see (frames, the end, errors, buffering)
// goes to the player on the main run loop, tagged with the stream's id, and only while the player
// lives. Frames wait for the main thread one at a time: a newer frame replaces one not yet taken, so
// a busy main thread never makes them pile up. A frame keeps a reference of its own on its buffer,
// never on the sink's sample, which the sink reuses for the frames after it.
//
// The pipeline runs on a thread of its own (GStreamerPipeline): its changes of state and its seeks,
// which wait for its streaming threads, never hold up the main thread, and what comes of them (a
// pipeline that cannot start, a seek refused) reaches the player like the rest of the stream's news.
// GStreamer's threads reach only the stream's channel, which the sink's callbacks and the bus's
// handler each hold a reference on, so a call still under way when the stream goes finds it intact.
// Destroying the stream closes the channel, so that nothing of it reaches the player any more, and
// returns at once; the pipeline's thread then stops the pipeline, takes the callbacks back once it
// has stopped, and lets it go. Made, driven and destroyed on the main thread.
class GStreamerStream {
public:
    // Opens paused, up to its first frame; setPlaying() lets it play. Null when GStreamer cannot make
    // the pipeline; one that GStreamer refuses to start fails as a stream does.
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
    // A flushing seek to the start. A source that cannot seek says so to the player
    // (takeSeekRefused); one that finds out only as it reads again fails the stream.
    void seekToStart();

private:
    class Channel;

    GStreamerStream(std::uint64_t id, std::shared_ptr<Channel> channel);

    std::uint64_t m_id;
    std::shared_ptr<Channel> m_channel;
    std::shared_ptr<GStreamerPipeline> m_pipeline;
    // The pipeline was last asked to play; a pause waits for the sink's next played frame.
    bool m_letPlay { false };
    bool m_pauseDue { false };
};

} // namespace platform::gstreamer
