#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

typedef struct _GCancellable GCancellable;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::webkit {

// Finds a web process that has stopped answering (a script that never ends, a process that was
// stopped) and ends it, so that its pages can tell and the next load starts a new one.
//
// While there is reason to watch, it asks each watched view's page a trivial script in rounds, a
// while apart; a view whose page leaves its question unanswered for the time given has its web
// process terminated, which WebKit tells every view of that process. The question waits behind
// whatever the page's main thread is doing, so a live page answers as soon as its longest task
// ends: the time given is far longer than a live page's task, also on a loaded machine. A page's
// panel (alert, confirm, prompt) holds its process until the person answers: while one is open, no
// process is taken for stopped, and the time starts anew once the last one closes. Main thread only.
class WebProcessWatchdog {
public:
    explicit WebProcessWatchdog(double unresponsiveSeconds);
    ~WebProcessWatchdog();
    WebProcessWatchdog(const WebProcessWatchdog&) = delete;
    WebProcessWatchdog& operator=(const WebProcessWatchdog&) = delete;

    // Views whose pages are asked; a view must be let go of before it is destroyed.
    void watch(WebKitWebView* view);
    void unwatch(WebKitWebView* view);
    // Rounds run while there is a reason to watch (a web view of the app's): each holds one.
    void addReason();
    void removeReason();
    // A page's panel opened, or closed.
    void panelOpened();
    void panelClosed();

private:
    struct Probe;

    void scheduleRound();
    void startRound();
    // The time the round's questions have from now.
    void startRoundTime();
    void didAnswer(WebKitWebView* view, std::uint64_t round);
    void roundIsOverdue();
    // Ends the processes of the views that have not answered, once the loop has had a turn for
    // answers that came late only because it was busy itself.
    void endSilentProcesses();
    void stopRound();

    double m_unresponsiveSeconds;
    std::set<WebKitWebView*> m_views;
    int m_reasons { 0 };
    int m_openPanels { 0 };

    std::uint64_t m_round { 0 };
    // The views that have yet to answer this round's question.
    std::set<WebKitWebView*> m_silent;
    bool m_roundRunning { false };
    // The GLib source of the next round, of the round's time running out, or of the last look.
    unsigned m_timer { 0 };
    bool m_overdue { false };
    GCancellable* m_cancellable { nullptr };
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace platform::webkit
