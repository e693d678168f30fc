#include "platform/webkit/GLibEventSource.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include <poll.h>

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

void GLibEventSource::dispatch(double seconds, std::span<pollfd> descriptors)
{
    for (auto& descriptor : descriptors)
        descriptor.revents = 0;
    if (!(seconds > 0)) {
        for (int i = 0; i < dispatchesPerTurn && iterate(0, descriptors); ++i) {
        }
        return;
    }
    iterate(static_cast<int>(std::ceil(std::min(seconds, longestWaitSeconds) * 1000)), descriptors);
}

bool GLibEventSource::iterate(int milliseconds, std::span<pollfd> descriptors)
{
    // One turn of GLib's context as GLib itself turns it, with the loop's descriptors in the same
    // poll: GLib's poll wakes for the context's events, for wakeUp(), for the descriptors, and for
    // this deadline.
    GMainContext* context = g_main_context_default();
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    gint timeout = 0;
    gint count = 0;
    while ((count = g_main_context_query(context, priority, &timeout, m_glibDescriptors.data(), static_cast<gint>(m_glibDescriptors.size())))
        > static_cast<gint>(m_glibDescriptors.size()))
        m_glibDescriptors.resize(static_cast<std::size_t>(count));
    if (timeout < 0 || timeout > milliseconds)
        timeout = milliseconds;

    m_polled.clear();
    for (gint i = 0; i < count; ++i)
        m_polled.push_back({ m_glibDescriptors[i].fd, static_cast<short>(m_glibDescriptors[i].events), 0 });
    m_polled.insert(m_polled.end(), descriptors.begin(), descriptors.end());
    ::poll(m_polled.data(), m_polled.size(), timeout);
    for (gint i = 0; i < count; ++i)
        m_glibDescriptors[i].revents = static_cast<gushort>(m_polled[i].revents);
    bool anyReady = false;
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        descriptors[i].revents |= m_polled[count + i].revents;
        anyReady = anyReady || m_polled[count + i].revents != 0;
    }

    const bool dispatched = g_main_context_check(context, priority, m_glibDescriptors.data(), count);
    g_main_context_dispatch(context);
    // The loop's own descriptors are served by the loop, between these turns.
    return dispatched && !anyReady;
}

void GLibEventSource::wakeUp()
{
    g_main_context_wakeup(g_main_context_default());
}

} // namespace platform::webkit
