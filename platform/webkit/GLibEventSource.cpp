#include "platform/webkit/GLibEventSource.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

namespace platform::webkit {

namespace {

// What one turn of the run loop dispatches at most, so that a source that is always ready (an idle
// handler) cannot keep the loop from its own work.
constexpr int dispatchesPerTurn = 64;
// Longer waits are cut into pieces of this length; the run loop asks again.
constexpr double longestWaitSeconds = 3600;

} // namespace

GLibEventSource::GLibEventSource()
{
    g_main_context_acquire(g_main_context_default());
}

GLibEventSource::~GLibEventSource()
{
    g_main_context_release(g_main_context_default());
}

void GLibEventSource::dispatch(double seconds)
{
    GMainContext* context = g_main_context_default();
    if (!(seconds > 0)) {
        for (int i = 0; i < dispatchesPerTurn && g_main_context_iteration(context, FALSE); ++i) {
        }
        return;
    }
    // GLib's own poll wakes for the context's events, for wakeUp(), and for this deadline.
    const auto milliseconds = static_cast<guint>(std::ceil(std::min(seconds, longestWaitSeconds) * 1000));
    GSource* deadline = g_timeout_source_new(milliseconds);
    g_source_set_callback(deadline, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr, nullptr);
    g_source_attach(deadline, context);
    g_main_context_iteration(context, TRUE);
    g_source_destroy(deadline);
    g_source_unref(deadline);
}

void GLibEventSource::wakeUp()
{
    g_main_context_wakeup(g_main_context_default());
}

} // namespace platform::webkit
