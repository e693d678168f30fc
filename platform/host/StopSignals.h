#pragma once

#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::core {
class RunLoop;
}

namespace platform::host {

// Turns a request to stop the process (Ctrl-C, SIGTERM) into an orderly end on the main loop, so the
// app is taken down in order and what the host writes at the end is written. The signals are taken
// on a thread of their own; a second one ends the process at once, for an app that no longer turns
// its loop.
class StopSignals {
public:
    // Blocks the stop signals in this thread and so in every thread started after it: make it before
    // any other thread.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // From now on a stop signal runs `onStop` on `runLoop` with the signal's number (SIGINT for
    // Ctrl-C); a signal that came earlier runs it at once. Empty: signals are held back again until
    // the next call.
    void deliverTo(core::RunLoop* runLoop, std::function<void(int signal)> onStop);

private:
    void wait();
    void deliver();

    sigset_t m_signals {};
    sigset_t m_previousMask {};
    std::mutex m_mutex;
    core::RunLoop* m_runLoop { nullptr };
    std::function<void(int signal)> m_onStop;
    // The signal that came and was not yet delivered, or 0.
    int m_pending { 0 };
    bool m_closing { false };
    std::thread m_waiter;
};

} // namespace platform::host
