#include "platform/gstreamer/GStreamerVideoPlayer.h"

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/gstreamer/GStreamerStream.h"

#include <gst/gst.h>

#include <utility>

namespace platform::gstreamer {

namespace {

// Whether GStreamer has a source for the URL's scheme.
bool playerCanRead(const std::string& url)
{
    if (!gst_uri_is_valid(url.c_str()))
        return false;
    gchar* protocol = gst_uri_get_protocol(url.c_str());
    const bool readable = protocol && gst_uri_protocol_is_supported(GST_URI_SRC, protocol);
    g_free(protocol);
    return readable;
}

} // namespace

GStreamerVideoPlayer::GStreamerVideoPlayer(std::shared_ptr<core::RunLoop> runLoop, bool available)
    : m_runLoop(std::move(runLoop))
    , m_available(available)
{
}

GStreamerVideoPlayer::~GStreamerVideoPlayer()
{
    closePrepared();
    closeStream();
}

void GStreamerVideoPlayer::prepare(const std::string& url)
{
    if (m_prepared && url == m_preparedURL)
        return;
    closePrepared();
    if (!m_available || url.empty() || !playerCanRead(url))
        return;
    m_prepared = GStreamerStream::open(url, ++m_streamCount, *this, aliveToken(), m_runLoop);
    if (m_prepared)
        m_preparedURL = url;
}

int GStreamerVideoPlayer::startPlay(const std::string& url)
{
    std::unique_ptr<GStreamerStream> ready;
    std::shared_ptr<graphics::Image> readyFrame;
    const bool readyBuffering = m_preparedBuffering;
    if (m_prepared && url == m_preparedURL) {
        ready = std::move(m_prepared);
        readyFrame = std::move(m_preparedFrame);
    }
    stopPlay();
    if (url.empty())
        return refusedNoURL;
    if (!m_available)
        return refusedNoPlayer;
    if (!playerCanRead(url))
        return refusedUnreadableURL;
    m_wantsPlaying = true;
    m_url = url;
    if (!ready) {
        if (openStream(url))
            return 0;
        m_url.clear();
        m_wantsPlaying = false;
        return refusedNoPlayer;
    }
    const std::uint64_t id = ready->id();
    beginStream(std::move(ready), readyBuffering);
    // The frame it holds is shown as if it came now, after the wait's news.
    if (readyFrame) {
        m_runLoop->post([alive = aliveToken(), this, id, frame = std::move(readyFrame)] {
            if (alive.lock())
                takeFrame(id, frame, false);
        });
    }
    return 0;
}

bool GStreamerVideoPlayer::openStream(const std::string& url)
{
    closeStream();
    auto stream = GStreamerStream::open(url, ++m_streamCount, *this, aliveToken(), m_runLoop);
    if (!stream)
        return false;
    beginStream(std::move(stream), false);
    return true;
}

void GStreamerVideoPlayer::beginStream(std::unique_ptr<GStreamerStream> stream, bool bufferingHold)
{
    closeStream();
    m_stream = std::move(stream);
    m_ended = false;
    m_failed = false;
    m_bufferingHold = bufferingHold;
    m_waiting = true;
    m_playBeginPending = true;
    m_reportedSize = {};
    m_loadingUntold = true;
    m_loopSeeking = false;
    applyState();
    // The wait for the first data is news too, on the main thread like the rest.
    m_runLoop->post([alive = aliveToken(), this, id = m_stream->id()] {
        if (alive.lock() && isCurrent(id) && m_waiting && std::exchange(m_loadingUntold, false))
            report(sdk::VideoPlayEvent::loading);
    });
}

void GStreamerVideoPlayer::closeStream()
{
    m_stream.reset();
}

void GStreamerVideoPlayer::closePrepared()
{
    m_prepared.reset();
    m_preparedURL.clear();
    m_preparedFrame.reset();
    m_preparedBuffering = false;
}

bool GStreamerVideoPlayer::isCurrent(std::uint64_t streamId) const
{
    return m_stream && m_stream->id() == streamId;
}

bool GStreamerVideoPlayer::isPrepared(std::uint64_t streamId) const
{
    return m_prepared && m_prepared->id() == streamId;
}

bool GStreamerVideoPlayer::pipelineShouldPlay() const
{
    return m_stream && m_wantsPlaying && !m_bufferingHold && !m_failed;
}

void GStreamerVideoPlayer::applyState()
{
    if (!m_stream)
        return;
    if (!pipelineShouldPlay()) {
        m_stream->setPlaying(false);
        return;
    }
    // Playing waits for the end of the turn, and happens only if still wanted then: a start paused at
    // once (a video held on its first frame) never lets a frame play. A GStreamer sink paused just
    // after it was set playing may count the frame it held as prerolled and play on, paused in name.
    if (std::exchange(m_playingDue, true))
        return;
    m_runLoop->post([alive = aliveToken(), this] {
        if (!alive.lock())
            return;
        m_playingDue = false;
        if (pipelineShouldPlay())
            m_stream->setPlaying(true);
    });
}

void GStreamerVideoPlayer::pause()
{
    m_wantsPlaying = false;
    applyState();
}

void GStreamerVideoPlayer::resume()
{
    if (!m_stream)
        return;
    m_wantsPlaying = true;
    m_playBeginPending = true;
    if (m_ended) {
        m_ended = false;
        loopFromStart();
        if (m_failed)
            return;
    }
    applyState();
}

void GStreamerVideoPlayer::loopFromStart()
{
    if (m_loopsReopen) {
        reopenForLoop();
        return;
    }
    m_loopSeeking = true;
    m_stream->seekToStart();
}

void GStreamerVideoPlayer::reopenForLoop()
{
    m_loopSeeking = false;
    // A source that cannot seek (a server without byte ranges) plays the URL afresh instead.
    m_loopsReopen = true;
    if (openStream(m_url))
        return;
    m_failed = true;
    report(sdk::VideoPlayEvent::connectionFailed);
}

void GStreamerVideoPlayer::takeSeekRefused(std::uint64_t streamId)
{
    if (!isCurrent(streamId) || !m_loopSeeking || m_failed)
        return;
    reopenForLoop();
    if (!m_failed)
        applyState();
}

void GStreamerVideoPlayer::stopPlay()
{
    closePrepared();
    closeStream();
    m_url.clear();
    m_wantsPlaying = false;
    m_ended = false;
    m_failed = false;
    m_bufferingHold = false;
    m_waiting = false;
    m_loadingUntold = false;
    m_playBeginPending = false;
    m_loopSeeking = false;
    m_loopsReopen = false;
    clearPicture();
}

bool GStreamerVideoPlayer::isPlaying() const
{
    return m_stream && m_wantsPlaying && !m_ended && !m_failed;
}

void GStreamerVideoPlayer::takeFrame(std::uint64_t streamId, std::shared_ptr<graphics::Image> frame, bool playing)
{
    if (isPrepared(streamId)) {
        m_preparedFrame = std::move(frame);
        return;
    }
    if (!isCurrent(streamId))
        return;
    // The loop's seek went through: the new pass has its first frame.
    m_loopSeeking = false;
    if (playing)
        m_stream->framePlayed();
    if (m_failed)
        return;
    // A frame queued before the stream was started (a prepared one) still comes after the wait's news.
    if (!tellLoadingIfUntold(streamId))
        return;
    m_waiting = false;
    const graphics::Size size { static_cast<double>(frame->pixelWidth()), static_cast<double>(frame->pixelHeight()) };
    if (size != m_reportedSize) {
        m_reportedSize = size;
        const auto alive = aliveToken();
        report(sdk::VideoPlayEvent::sizeChanged,
            { { sdk::VideoPlayEvent::parameter1, frame->pixelWidth() }, { sdk::VideoPlayEvent::parameter2, frame->pixelHeight() } });
        if (alive.expired() || !isCurrent(streamId))
            return;
    }
    showFrame(std::move(frame));
    if (playing && m_playBeginPending && isPlaying()) {
        m_playBeginPending = false;
        report(sdk::VideoPlayEvent::playBegin);
    }
}

void GStreamerVideoPlayer::takeEnd(std::uint64_t streamId)
{
    if (!isCurrent(streamId) || m_failed || !tellLoadingIfUntold(streamId))
        return;
    m_ended = true;
    report(sdk::VideoPlayEvent::playEnd);
}

bool GStreamerVideoPlayer::tellLoadingIfUntold(std::uint64_t streamId)
{
    if (!std::exchange(m_loadingUntold, false))
        return true;
    const auto alive = aliveToken();
    report(sdk::VideoPlayEvent::loading);
    return !alive.expired() && isCurrent(streamId);
}

void GStreamerVideoPlayer::takeError(std::uint64_t streamId, const std::string& message)
{
    // A preparation that failed leaves the start to find out again, and to say so.
    if (isPrepared(streamId)) {
        closePrepared();
        return;
    }
    // A stream that failed says so once; its later errors add nothing.
    if (!isCurrent(streamId) || m_failed)
        return;
    // A source that took the loop's seek and then finds, as it reads again, that the server ignores
    // byte ranges ("Server does not support seeking."): the URL afresh, as for a seek refused at once.
    if (m_loopSeeking) {
        reopenForLoop();
        if (!m_failed)
            applyState();
        return;
    }
    // A stream that fails at once (a missing address) may say so before the wait's news was told.
    if (!tellLoadingIfUntold(streamId))
        return;
    m_failed = true;
    core::Log::warning("a video cannot play: " + message);
    applyState();
    report(sdk::VideoPlayEvent::connectionFailed);
}

void GStreamerVideoPlayer::takeBuffering(std::uint64_t streamId, int percent)
{
    if (isPrepared(streamId)) {
        m_preparedBuffering = percent < 100;
        return;
    }
    if (!isCurrent(streamId) || m_failed)
        return;
    if (percent >= 100) {
        if (!m_bufferingHold)
            return;
        m_bufferingHold = false;
        applyState();
        return;
    }
    if (m_bufferingHold)
        return;
    // The stream is held until enough has come, so that it does not stutter through the wait.
    m_bufferingHold = true;
    applyState();
    if (m_waiting)
        return;
    m_waiting = true;
    m_playBeginPending = true;
    report(sdk::VideoPlayEvent::loading);
}

} // namespace platform::gstreamer
