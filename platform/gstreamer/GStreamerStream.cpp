#include "platform/gstreamer/GStreamerStream.h"

#include "platform/core/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/gstreamer/GStreamerVideoPlayer.h"

#include <cairo.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

namespace platform::gstreamer {

namespace {

// Cairo's ARGB32 pixels are native-endian words: on a little-endian machine the bytes run blue,
// green, red, alpha, which GStreamer calls BGRA.
constexpr const char* frameCaps = "video/x-raw,format=BGRA";

// A copy of the sample's picture, or null when it cannot be read.
std::shared_ptr<graphics::Image> streamFrameImage(GstSample* sample)
{
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)))
        return nullptr;
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ))
        return nullptr;
    cairo_surface_t* pixels = cairo_image_surface_create_for_data(static_cast<unsigned char*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
        CAIRO_FORMAT_ARGB32, GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame), GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0));
    auto image = graphics::Image::fromSurface(pixels, 1);
    cairo_surface_destroy(pixels);
    gst_video_frame_unmap(&frame);
    return image;
}

} // namespace

GStreamerStream::GStreamerStream(std::uint64_t id, GStreamerVideoPlayer& player, std::weak_ptr<void> playerAlive,
    std::shared_ptr<core::RunLoop> runLoop)
    : m_id(id)
    , m_player(player)
    , m_playerAlive(std::move(playerAlive))
    , m_runLoop(runLoop)
{
}

std::unique_ptr<GStreamerStream> GStreamerStream::open(const std::string& url, std::uint64_t id, GStreamerVideoPlayer& player,
    std::weak_ptr<void> playerAlive, std::shared_ptr<core::RunLoop> runLoop)
{
    std::unique_ptr<GStreamerStream> stream(new GStreamerStream(id, player, std::move(playerAlive), std::move(runLoop)));
    GstElement* pipeline = gst_element_factory_make("playbin", nullptr);
    GstElement* video = gst_element_factory_make("appsink", nullptr);
    GstElement* audio = gst_element_factory_make("fakesink", nullptr);
    if (!pipeline || !video || !audio) {
        for (GstElement* element : { pipeline, video, audio }) {
            if (element)
                gst_object_unref(gst_object_ref_sink(element));
        }
        return nullptr;
    }
    stream->m_pipeline = pipeline;

    GstCaps* caps = gst_caps_from_string(frameCaps);
    gst_app_sink_set_caps(GST_APP_SINK(video), caps);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks {};
    callbacks.new_preroll = [](GstAppSink* sink, gpointer data) {
        static_cast<GStreamerStream*>(data)->deliverFrame(GST_ELEMENT(sink), true);
        return GST_FLOW_OK;
    };
    callbacks.new_sample = [](GstAppSink* sink, gpointer data) {
        static_cast<GStreamerStream*>(data)->deliverFrame(GST_ELEMENT(sink), false);
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(video), &callbacks, stream.get(), nullptr);
    // The sound keeps time like a real output would, and is dropped.
    g_object_set(audio, "sync", TRUE, nullptr);
    g_object_set(pipeline, "uri", url.c_str(), "video-sink", video, "audio-sink", audio, nullptr);

    GstBus* bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, [](GstBus*, GstMessage* message, gpointer data) {
        static_cast<GStreamerStream*>(data)->deliverMessage(message);
        gst_message_unref(message);
        return GST_BUS_DROP;
    }, stream.get(), nullptr);
    gst_object_unref(bus);

    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return nullptr;
    return stream;
}

GStreamerStream::~GStreamerStream()
{
    if (!m_pipeline)
        return;
    // Returns once the streaming threads have stopped: nothing calls back into this object after.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(m_pipeline);
}

void GStreamerStream::setPlaying(bool playing)
{
    gst_element_set_state(m_pipeline, playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

bool GStreamerStream::seekToStart()
{
    return gst_element_seek_simple(m_pipeline, GST_FORMAT_TIME,
        static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
}

void GStreamerStream::deliver(std::function<void(GStreamerVideoPlayer&)> task) const
{
    const auto runLoop = m_runLoop.lock();
    if (!runLoop)
        return;
    runLoop->post([alive = m_playerAlive, player = &m_player, task = std::move(task)] {
        if (alive.lock())
            task(*player);
    });
}

void GStreamerStream::deliverMessage(GstMessage* message) const
{
    const std::uint64_t id = m_id;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        deliver([id](GStreamerVideoPlayer& player) { player.takeEnd(id); });
        break;
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        std::string text = error && error->message ? error->message : "unknown error";
        g_clear_error(&error);
        deliver([id, text = std::move(text)](GStreamerVideoPlayer& player) { player.takeError(id, text); });
        break;
    }
    case GST_MESSAGE_BUFFERING: {
        gint percent = 100;
        gst_message_parse_buffering(message, &percent);
        deliver([id, percent](GStreamerVideoPlayer& player) { player.takeBuffering(id, percent); });
        break;
    }
    default:
        break;
    }
}

void GStreamerStream::deliverFrame(GstElement* sink, bool preroll) const
{
    GstSample* sample = preroll ? gst_app_sink_pull_preroll(GST_APP_SINK(sink)) : gst_app_sink_pull_sample(GST_APP_SINK(sink));
    if (!sample)
        return;
    auto frame = streamFrameImage(sample);
    gst_sample_unref(sample);
    if (!frame)
        return;
    const std::uint64_t id = m_id;
    deliver([id, frame = std::move(frame), playing = !preroll](GStreamerVideoPlayer& player) { player.takeFrame(id, frame, playing); });
}

} // namespace platform::gstreamer
