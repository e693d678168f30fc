#include "platform/gstreamer/GStreamerStream.h"

#include "platform/core/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/gstreamer/GStreamerPipeline.h"
#include "platform/gstreamer/GStreamerVideoPlayer.h"
#include "platform/gstreamer/ThreadSanitizerHandOver.h"

#include <cairo.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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

// A decoded picture, mapped for as long as an image shows it. The mapping holds a reference of its
// own on the buffer (GStreamer's frame mapping takes one), which keeps the buffer unchanged and out of
// its pool until the last holder of the image lets it go.
struct MappedFrame {
    GstVideoFrame frame;
};

void releaseMappedFrame(void* data)
{
    auto* mapped = static_cast<MappedFrame*>(data);
    gst_video_frame_unmap(&mapped->frame);
    delete mapped;
}

// The sample's picture as an image, without a copy of its pixels and without a hold on the sample:
// the sink reuses its sample for the frames that follow, and sets their caps and buffers on it, which
// it can only do while nobody else holds it. Null when the picture cannot be read.
std::shared_ptr<graphics::Image> frameImage(GstSample* sample)
{
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoInfo info;
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps) || GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_BGRA)
        return nullptr;
    auto* mapped = new MappedFrame {};
    if (!gst_video_frame_map(&mapped->frame, &info, buffer, GST_MAP_READ)) {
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

// What GStreamer's threads reach of a stream: they hand frames and the bus's news to it, and it takes
// them to the player on the main run loop. The sink's callbacks and the bus's handler each hold a
// reference on it, and so does every task on its way to the main thread; only the main thread reads
// the player, and only while the player lives.
class GStreamerStream::Channel : public std::enable_shared_from_this<Channel> {
public:
    Channel(std::uint64_t id, GStreamerVideoPlayer& player, std::weak_ptr<void> playerAlive, std::weak_ptr<core::RunLoop> runLoop)
        : m_id(id)
        , m_player(&player)
        , m_playerAlive(std::move(playerAlive))
        , m_runLoop(std::move(runLoop))
    {
    }

    // A reference of GStreamer's own, for a callback's data, and the function that lets it go.
    gpointer reference() { return new std::shared_ptr<Channel>(shared_from_this()); }
    static void release(gpointer data) { delete static_cast<std::shared_ptr<Channel>*>(data); }
    // One of GStreamer's calls, on whichever thread, with the channel of the reference `data`.
    template<typename Call>
    static void visit(gpointer data, Call&& call)
    {
        takeOver(data);
        call(**static_cast<std::shared_ptr<Channel>*>(data));
        handOver(data);
    }

    // Main thread: nothing more goes to the player, whatever GStreamer's threads still hand over.
    void close() { m_open.store(false); }

    // Any thread: the frame the sink holds, and the bus's news of the end, errors and buffering.
    void takeFrame(GstAppSink* sink, bool preroll);
    void takeMessage(GstMessage* message);
    // The pipeline's thread: it cannot start, or its source cannot seek.
    void fail(std::string reason);
    void refuseSeek();

    bool playedSinceLetPlay()
    {
        const std::lock_guard hold(m_lock);
        return m_playedSinceLetPlay;
    }
    void setPlayedSinceLetPlay(bool played)
    {
        const std::lock_guard hold(m_lock);
        m_playedSinceLetPlay = played;
    }

private:
    // Runs `task` with the player on the main thread, unless the channel was closed or the player is
    // gone by then.
    void deliver(std::function<void(GStreamerVideoPlayer&)> task);

    const std::uint64_t m_id;
    GStreamerVideoPlayer* const m_player;
    const std::weak_ptr<void> m_playerAlive;
    const std::weak_ptr<core::RunLoop> m_runLoop;
    std::atomic<bool> m_open { true };

    // The frame on its way to the main thread.
    std::mutex m_lock;
    std::shared_ptr<graphics::Image> m_frame;
    bool m_framePlaying { false };
    bool m_framePosted { false };
    // The sink played a frame since the pipeline was let play or flushed.
    bool m_playedSinceLetPlay { false };
};

void GStreamerStream::Channel::deliver(std::function<void(GStreamerVideoPlayer&)> task)
{
    if (!m_open.load())
        return;
    const auto runLoop = m_runLoop.lock();
    if (!runLoop)
        return;
    runLoop->post([channel = shared_from_this(), task = std::move(task)] {
        if (!channel->m_open.load())
            return;
        if (channel->m_playerAlive.lock())
            task(*channel->m_player);
    });
}

void GStreamerStream::Channel::takeMessage(GstMessage* message)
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

void GStreamerStream::Channel::fail(std::string reason)
{
    deliver([id = m_id, reason = std::move(reason)](GStreamerVideoPlayer& player) { player.takeError(id, reason); });
}

void GStreamerStream::Channel::refuseSeek()
{
    deliver([id = m_id](GStreamerVideoPlayer& player) { player.takeSeekRefused(id); });
}

void GStreamerStream::Channel::takeFrame(GstAppSink* sink, bool preroll)
{
    if (!m_open.load())
        return;
    GstSample* sample = preroll ? gst_app_sink_pull_preroll(sink) : gst_app_sink_pull_sample(sink);
    if (!sample)
        return;
    auto frame = frameImage(sample);
    gst_sample_unref(sample);
    if (!frame)
        return;
    {
        const std::lock_guard hold(m_lock);
        m_frame = std::move(frame);
        m_framePlaying = !preroll;
        m_playedSinceLetPlay = m_playedSinceLetPlay || !preroll;
        if (std::exchange(m_framePosted, true))
            return;
    }
    deliver([id = m_id, channel = shared_from_this()](GStreamerVideoPlayer& player) {
        std::shared_ptr<graphics::Image> newest;
        bool playing = false;
        {
            const std::lock_guard hold(channel->m_lock);
            newest = std::move(channel->m_frame);
            playing = channel->m_framePlaying;
            channel->m_framePosted = false;
        }
        if (newest)
            player.takeFrame(id, std::move(newest), playing);
    });
}

GStreamerStream::GStreamerStream(std::uint64_t id, std::shared_ptr<Channel> channel)
    : m_id(id)
    , m_channel(std::move(channel))
{
}

std::unique_ptr<GStreamerStream> GStreamerStream::open(const std::string& url, std::uint64_t id, GStreamerVideoPlayer& player,
    std::weak_ptr<void> playerAlive, std::shared_ptr<core::RunLoop> runLoop)
{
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
    auto channel = std::make_shared<Channel>(id, player, std::move(playerAlive), std::move(runLoop));
    std::unique_ptr<GStreamerStream> stream(new GStreamerStream(id, channel));

    GstCaps* caps = gst_caps_from_string(frameCaps);
    gst_app_sink_set_caps(GST_APP_SINK(video), caps);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks {};
    callbacks.new_preroll = [](GstAppSink* sink, gpointer data) {
        Channel::visit(data, [sink](Channel& to) { to.takeFrame(sink, true); });
        return GST_FLOW_OK;
    };
    callbacks.new_sample = [](GstAppSink* sink, gpointer data) {
        Channel::visit(data, [sink](Channel& to) { to.takeFrame(sink, false); });
        return GST_FLOW_OK;
    };
    // The references on the channel that the sink's callbacks and the bus's handler hold; GStreamer
    // lets them go.
    const std::array<gpointer, 2> references { channel->reference(), channel->reference() };
    gst_app_sink_set_callbacks(GST_APP_SINK(video), &callbacks, references[0], &Channel::release);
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
        Channel::visit(data, [message](Channel& to) { to.takeMessage(message); });
        gst_message_unref(message);
        return GST_BUS_DROP;
    }, references[1], &Channel::release);
    gst_object_unref(bus);

    for (void* reference : references)
        handOver(reference);

    GStreamerPipeline::Outcomes outcomes;
    outcomes.failed = [channel](const std::string& reason) { channel->fail(reason); };
    // After the flush the sink prerolls again, playing or not.
    outcomes.seeking = [channel] { channel->setPlayedSinceLetPlay(false); };
    outcomes.seekRefused = [channel] { channel->refuseSeek(); };
    // The pipeline has stopped: no streaming thread is in a handler any more, and the handlers go
    // with their references on the channel.
    outcomes.letGo = [video, references](GstElement* stopped) {
        for (void* reference : references)
            takeOver(reference);
        GstAppSinkCallbacks none {};
        gst_app_sink_set_callbacks(GST_APP_SINK(video), &none, nullptr, nullptr);
        GstBus* stoppedBus = gst_element_get_bus(stopped);
        gst_bus_set_sync_handler(stoppedBus, nullptr, nullptr, nullptr);
        gst_object_unref(stoppedBus);
    };
    stream->m_pipeline = GStreamerPipeline::start(pipeline, std::move(outcomes));
    return stream;
}

GStreamerStream::~GStreamerStream()
{
    m_channel->close();
    if (m_pipeline)
        m_pipeline->end();
}

void GStreamerStream::setPlaying(bool playing)
{
    m_pauseDue = false;
    if (playing) {
        if (std::exchange(m_letPlay, true))
            return;
        m_channel->setPlayedSinceLetPlay(false);
        m_pipeline->setPlaying(true);
        return;
    }
    if (!m_letPlay)
        return;
    // The sink's played frame is on its way to the main thread, which calls framePlayed() with it.
    if (!m_channel->playedSinceLetPlay()) {
        m_pauseDue = true;
        return;
    }
    m_letPlay = false;
    m_pipeline->setPlaying(false);
}

void GStreamerStream::framePlayed()
{
    if (m_pauseDue)
        setPlaying(false);
}

void GStreamerStream::seekToStart()
{
    // After the flush the sink prerolls again, playing or not.
    m_channel->setPlayedSinceLetPlay(false);
    m_pipeline->seekToStart();
}

} // namespace platform::gstreamer
