#include "platform/gstreamer/GStreamerStream.h"

#include "platform/core/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/gstreamer/GStreamerVideoPlayer.h"

#include <cairo.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <utility>

namespace platform::gstreamer {

namespace {

// Cairo's ARGB32 pixels are native-endian words: on a little-endian machine the bytes run blue,
// green, red, alpha, which GStreamer calls BGRA.
constexpr const char* frameCaps = "video/x-raw,format=BGRA";
// The player's flags for video and audio alone.
constexpr int playFlags = 0x1 | 0x2;
// Decoded frames waiting for the sink: the one it shows next is enough.
constexpr guint decodedFramesQueued = 1;

// A sample's picture, mapped for as long as an image shows it.
struct MappedFrame {
    GstSample* sample;
    GstVideoFrame frame;
};

void releaseMappedFrame(void* data)
{
    auto* mapped = static_cast<MappedFrame*>(data);
    gst_video_frame_unmap(&mapped->frame);
    gst_sample_unref(mapped->sample);
    delete mapped;
}

// The sample's picture as an image, without a copy: the image keeps the sample, and so its buffer out
// of the pipeline's pool, until its last holder lets it go. Null when it cannot be read.
std::shared_ptr<graphics::Image> streamFrameImage(GstSample* sample)
{
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)))
        return nullptr;
    auto* mapped = new MappedFrame { gst_sample_ref(sample), {} };
    if (!gst_video_frame_map(&mapped->frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        gst_sample_unref(mapped->sample);
        delete mapped;
        return nullptr;
    }
    cairo_surface_t* pixels = cairo_image_surface_create_for_data(static_cast<unsigned char*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped->frame, 0)),
        CAIRO_FORMAT_ARGB32, GST_VIDEO_FRAME_WIDTH(&mapped->frame), GST_VIDEO_FRAME_HEIGHT(&mapped->frame),
        GST_VIDEO_FRAME_PLANE_STRIDE(&mapped->frame, 0));
    static cairo_user_data_key_t mappingKey;
    if (cairo_surface_set_user_data(pixels, &mappingKey, mapped, &releaseMappedFrame) != CAIRO_STATUS_SUCCESS) {
        releaseMappedFrame(mapped);
        cairo_surface_destroy(pixels);
        return nullptr;
    }
    auto image = graphics::Image::sharingSurface(pixels, 1);
    cairo_surface_destroy(pixels);
    return image;
}

// Keeps what one of the pipeline's elements holds to what a phone-sized picture needs.
void boundElement(GstElement* element)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory)
        return;
    // A decoder decodes on one thread: a phone-sized picture needs no more, and each thread holds
    // buffers of its own.
    GParamSpec* threads = g_object_class_find_property(G_OBJECT_GET_CLASS(element), "threads");
    if (threads && gst_element_factory_list_is_type(factory, GST_ELEMENT_FACTORY_TYPE_DECODER)
        && G_PARAM_SPEC_VALUE_TYPE(threads) == G_TYPE_UINT)
        g_object_set(element, "threads", 1u, nullptr);
    // The queue between the decoder and the picture's conversion holds whole decoded frames (three
    // by default): one lets the decoder work ahead while the sink waits for its frame's time.
    if (g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "queue") == 0)
        g_object_set(element, "max-size-buffers", decodedFramesQueued, "max-size-bytes", 0u, "max-size-time", guint64 { 0 }, nullptr);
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
    // The picture shown is the player's: the sink need not keep a copy of the last frame.
    g_object_set(video, "enable-last-sample", FALSE, nullptr);
    // The sound keeps time like a real output would, and is dropped.
    g_object_set(audio, "sync", TRUE, nullptr);
    // Picture and sound only: no subtitles, and no deinterlacing or colour balance stages, each of
    // which would hold frames of its own.
    g_object_set(pipeline, "uri", url.c_str(), "video-sink", video, "audio-sink", audio, "flags", playFlags, nullptr);
    g_signal_connect(pipeline, "element-setup", G_CALLBACK(+[](GstElement*, GstElement* element, gpointer) { boundElement(element); }), nullptr);

    GstBus* bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, [](GstBus*, GstMessage* message, gpointer data) {
        static_cast<GStreamerStream*>(data)->deliverMessage(message);
        gst_message_unref(message);
        return GST_BUS_DROP;
    }, stream.get(), nullptr);
    gst_object_unref(bus);

    if (gst_element_set_state(pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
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
    m_pauseDue = false;
    if (playing) {
        if (std::exchange(m_letPlay, true))
            return;
        setPlayedSinceLetPlay(false);
        gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
        return;
    }
    if (!m_letPlay)
        return;
    bool played = false;
    {
        const std::lock_guard hold(m_frames->lock);
        played = m_frames->playedSinceLetPlay;
    }
    // The sink's played frame is on its way to the main thread, which calls framePlayed() with it.
    if (!played) {
        m_pauseDue = true;
        return;
    }
    m_letPlay = false;
    gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
}

void GStreamerStream::framePlayed()
{
    if (m_pauseDue)
        setPlaying(false);
}

void GStreamerStream::setPlayedSinceLetPlay(bool played)
{
    const std::lock_guard hold(m_frames->lock);
    m_frames->playedSinceLetPlay = played;
}

bool GStreamerStream::seekToStart()
{
    // After the flush the sink prerolls again, playing or not.
    setPlayedSinceLetPlay(false);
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
    {
        const std::lock_guard hold(m_frames->lock);
        m_frames->frame = std::move(frame);
        m_frames->playing = !preroll;
        m_frames->playedSinceLetPlay = m_frames->playedSinceLetPlay || !preroll;
        if (std::exchange(m_frames->posted, true))
            return;
    }
    deliver([id = m_id, slot = m_frames](GStreamerVideoPlayer& player) {
        std::shared_ptr<graphics::Image> newest;
        bool playing = false;
        {
            const std::lock_guard hold(slot->lock);
            newest = std::move(slot->frame);
            playing = slot->playing;
            slot->posted = false;
        }
        if (newest)
            player.takeFrame(id, std::move(newest), playing);
    });
}

} // namespace platform::gstreamer
