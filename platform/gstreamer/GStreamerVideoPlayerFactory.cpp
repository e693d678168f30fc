/*
 * Starts GStreamer for the process and hands out the video players that run on it. Whether it
 * started is settled once, in the constructor, and the other steps depend on that answer: warm-up,
 * log settings and the final wait do nothing without it, while players are still made and refuse
 * their starts themselves.
 */
#include "platform/gstreamer/GStreamerVideoPlayerFactory.h"

#include "platform/core/Environment.h"
#include "platform/core/Log.h"
#include "platform/gstreamer/GStreamerHttpSource.h"
#include "platform/gstreamer/GStreamerPipeline.h"
#include "platform/gstreamer/GStreamerVideoPlayer.h"

#include <gst/gst.h>

namespace platform::gstreamer {

namespace {

// GStreamer has no level above error, so fatal shares it. The return after the switch catches a
// value outside the enumerators and keeps GStreamer silent.
GstDebugLevel gstreamerThreshold(sdk::VideoLogLevel level)
{
    switch (level) {
    case sdk::VideoLogLevel::all: return GST_LEVEL_MEMDUMP;
    case sdk::VideoLogLevel::debug: return GST_LEVEL_DEBUG;
    case sdk::VideoLogLevel::info: return GST_LEVEL_INFO;
    case sdk::VideoLogLevel::warning: return GST_LEVEL_WARNING;
    case sdk::VideoLogLevel::error:
    case sdk::VideoLogLevel::fatal: return GST_LEVEL_ERROR;
    case sdk::VideoLogLevel::none: return GST_LEVEL_NONE;
    }
    return GST_LEVEL_NONE;
}

} // namespace

GStreamerVideoPlayerFactory::GStreamerVideoPlayerFactory()
{
    // Unlike gst_init, which ends the process on failure, this check returns false, and may leave
    // the error null.
    GError* error = nullptr;
    m_available = gst_init_check(nullptr, nullptr, &error);
    if (m_available)
        GStreamerHttpSource::registerElement();
    if (!m_available)
        core::Log::warning(std::string("videos do not play, GStreamer cannot start: ") + (error ? error->message : "no reason given"));
    g_clear_error(&error);
}

// Streams stop on their pipelines' own threads after their players have let them go, so some may
// still be ending here.
GStreamerVideoPlayerFactory::~GStreamerVideoPlayerFactory()
{
    if (m_available && !GStreamerPipeline::waitUntilNoneEnding(endingPatience))
        core::Log::warning("video streams were still stopping as the video platform went");
}

void GStreamerVideoPlayerFactory::warmUp()
{
    if (!m_available)
        return;
    // Each plugin is mapped and registered once for the process, when its first element is made.
    for (const char* name : { "playbin", "typefind", "videoconvert", "appsink", "fakesink" }) {
        // A new element's reference is floating: sinking makes it owned, so the unref frees it. A
        // missing plugin gives null and is passed over.
        if (GstElement* element = gst_element_factory_make(name, nullptr))
            gst_object_unref(gst_object_ref_sink(element));
    }
    if (GstElement* source = gst_element_make_from_uri(GST_URI_SRC, "http://127.0.0.1/", nullptr, nullptr))
        gst_object_unref(gst_object_ref_sink(source));
    // Decoders most often hand on planar 4:2:0 pictures, which the players have turned into BGRA.
    GstElement* conversion = gst_parse_launch("videotestsrc num-buffers=1 ! video/x-raw,format=I420,width=64,height=64 ! "
                                              "videoconvert ! video/x-raw,format=BGRA ! fakesink",
        nullptr);
    if (!conversion)
        return;
    // The change of state may finish later on streaming threads, so the bus is awaited for the
    // single frame's end or an error, holding the caller two seconds at most.
    if (gst_element_set_state(conversion, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
        GstBus* bus = gst_element_get_bus(conversion);
        if (GstMessage* over = gst_bus_timed_pop_filtered(bus, 2 * GST_SECOND,
                static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)))
            gst_message_unref(over);
        gst_object_unref(bus);
    }
    // An element must be back in the null state before its last reference goes.
    gst_element_set_state(conversion, GST_STATE_NULL);
    gst_object_unref(conversion);
}

std::shared_ptr<sdk::VideoPlayer> GStreamerVideoPlayerFactory::makePlayer()
{
    // Without GStreamer, the player's startPlay() answers -3 for a non-empty URL.
    return std::make_shared<GStreamerVideoPlayer>(core::Environment::current().runLoop, m_available);
}

void GStreamerVideoPlayerFactory::applyLogSettings()
{
    if (!m_available)
        return;
    gst_debug_set_default_threshold(gstreamerThreshold(logLevel()));
    // GStreamer keeps every function added, so adding the same one twice would print each message
    // twice.
    if (isConsoleEnabled() != m_consoleLogInstalled) {
        if (isConsoleEnabled())
            gst_debug_add_log_function(gst_debug_log_default, nullptr, nullptr);
        else
            gst_debug_remove_log_function(gst_debug_log_default);
        m_consoleLogInstalled = isConsoleEnabled();
    }
}

} // namespace platform::gstreamer
