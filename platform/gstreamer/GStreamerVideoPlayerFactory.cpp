#include "platform/gstreamer/GStreamerVideoPlayerFactory.h"

#include "platform/core/Environment.h"
#include "platform/core/Log.h"
#include "platform/gstreamer/GStreamerVideoPlayer.h"

#include <gst/gst.h>

namespace platform::gstreamer {

namespace {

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
    GError* error = nullptr;
    m_available = gst_init_check(nullptr, nullptr, &error);
    if (!m_available)
        core::Log::warning(std::string("videos do not play, GStreamer cannot start: ") + (error ? error->message : "no reason given"));
    g_clear_error(&error);
}

std::shared_ptr<sdk::VideoPlayer> GStreamerVideoPlayerFactory::makePlayer()
{
    return std::make_shared<GStreamerVideoPlayer>(core::Environment::current().runLoop, m_available);
}

void GStreamerVideoPlayerFactory::applyLogSettings()
{
    if (!m_available)
        return;
    gst_debug_set_default_threshold(gstreamerThreshold(logLevel()));
    if (isConsoleEnabled() != m_consoleLogInstalled) {
        if (isConsoleEnabled())
            gst_debug_add_log_function(gst_debug_log_default, nullptr, nullptr);
        else
            gst_debug_remove_log_function(gst_debug_log_default);
        m_consoleLogInstalled = isConsoleEnabled();
    }
}

} // namespace platform::gstreamer
