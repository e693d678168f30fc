#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/sdk/VideoPlayer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::core {
class RunLoop;
}

namespace platform::gstreamer {

class GStreamerStream;

// A video player on GStreamer: `playbin` fetches and decodes the URL, its video goes as Cairo-ready
// BGRA frames into an app sink and its sound into a sink that drops it. Frames, the first of a paused
// start included, and the stream's news come from GStreamer's threads to the main run loop, where a
// count of streams drops whatever a stopped one still sends. Every stream opens paused; it is let
// play at the end of the turn that asked for it, so a start paused within its turn plays nothing.
// Nothing here waits for GStreamer: a stream's changes of state, seeks and end run on a thread of its
// pipeline's own, and what comes of them (a seek refused) arrives like the rest of its news.
//
// Events: "waiting for data" when a stream starts and whenever it runs dry while playing; the
// picture's size before its first frame and whenever it changes; "play begins" at the first frame
// that plays after a start, a resume or a wait, while the player is meant to play (so never for a
// start paused before its first frame); the end; a failure for any error of the stream. A resume
// after the end plays from the start again: a flushing seek to 0, or the stream afresh, once, when
// the source cannot seek, whether it says so at once or fails as it reads again (a server that
// ignores byte ranges answers the seek's ranged request with the whole file); the URL's later loops
// then start afresh straight away.
//
// A prepared URL is a stream of its own, opened paused: it fetches and decodes up to its first frame
// and keeps it. A start of that URL takes the stream over and shows the frame on the next turn of the
// main loop; what the stream said meanwhile (how full its buffer is) counts from then on. A
// preparation that fails is let go quietly, and the start opens the URL afresh. Main thread only.
class GStreamerVideoPlayer final : public sdk::VideoPlayer {
public:
    // `available` says whether GStreamer could start; without it every start is refused.
    GStreamerVideoPlayer(std::shared_ptr<core::RunLoop> runLoop, bool available);
    ~GStreamerVideoPlayer() override;

    void prepare(const std::string& url) override;
    int startPlay(const std::string& url) override;
    void pause() override;
    void resume() override;
    void stopPlay() override;
    bool isPlaying() const override;
    // Whether the URL prepared has its first frame ready for its start.
    bool isPreparedFrameReady() const { return m_preparedFrame != nullptr; }

    // What the stream's threads hand over, taken on the main thread for the stream `streamId`.
    void takeFrame(std::uint64_t streamId, std::shared_ptr<graphics::Image> frame, bool playing);
    void takeEnd(std::uint64_t streamId);
    void takeError(std::uint64_t streamId, const std::string& message);
    // Tells of the wait for the stream's first data if that news is still untold: whatever the
    // stream says first (a frame, its end, a failure) comes after it. Whether the stream is still
    // the current one once the news is told.
    bool tellLoadingIfUntold(std::uint64_t streamId);
    void takeBuffering(std::uint64_t streamId, int percent);
    // The stream's source cannot seek to the start for a loop.
    void takeSeekRefused(std::uint64_t streamId);

    // Answers for a start that is refused.
    static constexpr int refusedNoURL = -1;
    static constexpr int refusedUnreadableURL = -2;
    static constexpr int refusedNoPlayer = -3;

private:
    // Starts `url` as a new stream, the old one gone; false when the pipeline cannot start.
    bool openStream(const std::string& url);
    // Plays the ended stream again from its start.
    void loopFromStart();
    // The URL afresh, for a loop whose seek failed; a failure when it cannot be opened.
    void reopenForLoop();
    // Makes `stream` the current one, from its start.
    void beginStream(std::unique_ptr<GStreamerStream> stream, bool bufferingHold);
    void closeStream();
    void closePrepared();
    // Whether `streamId` is the stream playing now, or the one prepared.
    bool isCurrent(std::uint64_t streamId) const;
    bool isPrepared(std::uint64_t streamId) const;
    // The pipeline's wanted state from the player's: playing unless paused, ended, failed or waiting
    // for data. A pause applies at once, playing at the end of the turn.
    void applyState();
    bool pipelineShouldPlay() const;

    std::shared_ptr<core::RunLoop> m_runLoop;
    bool m_available;
    std::unique_ptr<GStreamerStream> m_stream;
    std::uint64_t m_streamCount { 0 };
    std::string m_url;

    std::unique_ptr<GStreamerStream> m_prepared;
    std::string m_preparedURL;
    std::shared_ptr<graphics::Image> m_preparedFrame;
    bool m_preparedBuffering { false };

    bool m_wantsPlaying { false };
    bool m_ended { false };
    bool m_failed { false };
    // Held paused by the stream itself until enough data has come.
    bool m_bufferingHold { false };
    // Reported "waiting for data" and not yet seen a frame since.
    bool m_waiting { false };
    // A new stream's wait for data not yet told: told before its first frame, whichever comes first.
    bool m_loadingUntold { false };
    // The next playing frame is announced as "play begins".
    bool m_playBeginPending { false };
    // The pipeline is to play at the end of this turn, if the player still wants it to then.
    bool m_playingDue { false };
    // A loop's seek is under way: no frame has come since. A failure meanwhile is the seek's.
    bool m_loopSeeking { false };
    // The URL's source failed a seek: its loops open it afresh.
    bool m_loopsReopen { false };
    graphics::Size m_reportedSize;
};

} // namespace platform::gstreamer
