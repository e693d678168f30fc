#include "platform/webkit/WebProcessWatchdog.h"

#include "platform/core/Log.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

namespace platform::webkit {

namespace {

// Rounds follow each other at this share of the time a page may take, and never further apart than
// the longest pause: a stopped process is found within little more than that time.
constexpr double roundPauseShare = 0.25;
constexpr double longestRoundPause = 2;

// Answered by any page whose main thread is free, and changes nothing on it.
constexpr const char* question = "0";

guint millisecondsOf(double seconds)
{
    return static_cast<guint>(std::lround(std::max(0.0, seconds) * 1000));
}

} // namespace

// One view's question of one round, on its way to an answer.
struct WebProcessWatchdog::Probe {
    std::weak_ptr<char> alive;
    WebProcessWatchdog* watchdog;
    WebKitWebView* view;
    std::uint64_t round;
};

WebProcessWatchdog::WebProcessWatchdog(double unresponsiveSeconds)
    : m_unresponsiveSeconds(unresponsiveSeconds)
    , m_cancellable(g_cancellable_new())
{
}

WebProcessWatchdog::~WebProcessWatchdog()
{
    m_alive.reset();
    stopRound();
    g_cancellable_cancel(m_cancellable);
    g_object_unref(m_cancellable);
}

void WebProcessWatchdog::watch(WebKitWebView* view)
{
    if (m_views.insert(view).second)
        scheduleRound();
}

void WebProcessWatchdog::unwatch(WebKitWebView* view)
{
    if (!m_views.erase(view))
        return;
    if (m_roundRunning && m_silent.erase(view) && m_silent.empty()) {
        stopRound();
        scheduleRound();
    }
}

void WebProcessWatchdog::addReason()
{
    ++m_reasons;
    scheduleRound();
}

void WebProcessWatchdog::removeReason()
{
    if (--m_reasons <= 0) {
        m_reasons = 0;
        stopRound();
    }
}

void WebProcessWatchdog::panelOpened()
{
    ++m_openPanels;
}

void WebProcessWatchdog::panelClosed()
{
    if (m_openPanels > 0)
        --m_openPanels;
    if (m_openPanels > 0 || !std::exchange(m_overdue, false))
        return;
    // The panel held the process: the round's time starts anew now that nothing holds it.
    startRoundTime();
}

void WebProcessWatchdog::scheduleRound()
{
    if (m_reasons <= 0 || m_views.empty() || m_roundRunning || m_timer)
        return;
    const double pause = std::min(longestRoundPause, m_unresponsiveSeconds * roundPauseShare);
    m_timer = g_timeout_add(millisecondsOf(pause), [](gpointer self) {
        static_cast<WebProcessWatchdog*>(self)->m_timer = 0;
        static_cast<WebProcessWatchdog*>(self)->startRound();
        return G_SOURCE_REMOVE;
    }, this);
}

void WebProcessWatchdog::startRound()
{
    if (m_reasons <= 0 || m_views.empty())
        return;
    m_roundRunning = true;
    ++m_round;
    m_silent = m_views;
    const auto answered = [](GObject* view, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Probe> probe(static_cast<Probe*>(data));
        // Any answer will do, a failure too: only a process that says nothing has stopped.
        GError* error = nullptr;
        if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error))
            g_object_unref(value);
        if (error)
            g_error_free(error);
        if (!probe->alive.expired())
            probe->watchdog->didAnswer(probe->view, probe->round);
    };
    for (WebKitWebView* view : m_views) {
        webkit_web_view_evaluate_javascript(view, question, -1, nullptr, nullptr, m_cancellable, answered,
            new Probe { m_alive, this, view, m_round });
    }
    startRoundTime();
}

void WebProcessWatchdog::startRoundTime()
{
    m_timer = g_timeout_add(millisecondsOf(m_unresponsiveSeconds), [](gpointer self) {
        static_cast<WebProcessWatchdog*>(self)->m_timer = 0;
        static_cast<WebProcessWatchdog*>(self)->roundIsOverdue();
        return G_SOURCE_REMOVE;
    }, this);
}

void WebProcessWatchdog::didAnswer(WebKitWebView* view, std::uint64_t round)
{
    if (!m_roundRunning || round != m_round)
        return;
    m_silent.erase(view);
    if (!m_silent.empty())
        return;
    stopRound();
    scheduleRound();
}

void WebProcessWatchdog::roundIsOverdue()
{
    if (m_openPanels > 0) {
        m_overdue = true;
        return;
    }
    // Answers that came while this loop was busy are handled first: an idle turn comes only once
    // nothing waits.
    m_timer = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, [](gpointer self) {
        static_cast<WebProcessWatchdog*>(self)->m_timer = 0;
        static_cast<WebProcessWatchdog*>(self)->endSilentProcesses();
        return G_SOURCE_REMOVE;
    }, this, nullptr);
}

void WebProcessWatchdog::endSilentProcesses()
{
    if (m_openPanels > 0) {
        m_overdue = true;
        return;
    }
    const std::vector<WebKitWebView*> silent(m_silent.begin(), m_silent.end());
    stopRound();
    const std::weak_ptr<char> alive = m_alive;
    // WebKit tells each view of an ended process, whose engine lets go of it on the way.
    for (WebKitWebView* view : silent) {
        if (alive.expired())
            return;
        if (!m_views.contains(view))
            continue;
        std::ostringstream warning;
        warning << "a web page has not answered for " << m_unresponsiveSeconds << " seconds: its web process is ended";
        core::Log::warning(warning.str());
        webkit_web_view_terminate_web_process(view);
    }
    if (!alive.expired())
        scheduleRound();
}

void WebProcessWatchdog::stopRound()
{
    m_roundRunning = false;
    m_overdue = false;
    m_silent.clear();
    if (m_timer)
        g_source_remove(std::exchange(m_timer, 0));
}

} // namespace platform::webkit
