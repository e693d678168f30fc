#include "platform/host/StopSignals.h"

#include "platform/core/RunLoop.h"

#include <pthread.h>
#include <unistd.h>

#include <utility>

namespace platform::host {

StopSignals::StopSignals()
{
    sigemptyset(&m_signals);
    sigaddset(&m_signals, SIGINT);
    sigaddset(&m_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &m_signals, &m_previousMask);
    m_waiter = std::thread([this] { wait(); });
}

StopSignals::~StopSignals()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        m_runLoop = nullptr;
        m_onStop = nullptr;
    }
    // Wakes the waiter, which sees that it is closing.
    pthread_kill(m_waiter.native_handle(), SIGTERM);
    m_waiter.join();
    pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
}

void StopSignals::wait()
{
    bool asked = false;
    for (;;) {
        int signal = 0;
        if (sigwait(&m_signals, &signal) != 0)
            continue;
        {
            std::lock_guard lock(m_mutex);
            if (m_closing)
                return;
        }
        if (asked)
            ::_exit(128 + signal);
        asked = true;
        std::lock_guard lock(m_mutex);
        m_pending = signal;
        if (m_runLoop)
            m_runLoop->post([this] { deliver(); });
    }
}

void StopSignals::deliverTo(core::RunLoop* runLoop, std::function<void(int signal)> onStop)
{
    std::lock_guard lock(m_mutex);
    m_runLoop = onStop ? runLoop : nullptr;
    m_onStop = std::move(onStop);
    if (m_pending && m_runLoop)
        m_runLoop->post([this] { deliver(); });
}

// On the main loop.
void StopSignals::deliver()
{
    std::function<void(int)> onStop;
    int signal = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_pending || !m_onStop)
            return;
        signal = std::exchange(m_pending, 0);
        onStop = m_onStop;
    }
    onStop(signal);
}

} // namespace platform::host
