#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

// Where a test server's handler waits until the test lets it on: a page that answers only when the
// test says so. It counts the requests that came, so that a test waits on that, never on time. The
// test opens it before its server stops, whose threads wait here. Any thread.
class ServerGate {
public:
    // In a handler: counts the request, then waits until the gate is open.
    void pass()
    {
        std::unique_lock lock(m_lock);
        ++m_arrived;
        m_changed.wait(lock, [this] { return m_open; });
        ++m_passed;
    }
    void open()
    {
        {
            std::lock_guard lock(m_lock);
            m_open = true;
        }
        m_changed.notify_all();
    }
    // Requests that come from now on wait again.
    void close()
    {
        std::lock_guard lock(m_lock);
        m_open = false;
    }
    // How many requests came to the gate so far.
    std::size_t arrived() const
    {
        std::lock_guard lock(m_lock);
        return m_arrived;
    }

    // How many went on through it.
    std::size_t passed() const
    {
        std::lock_guard lock(m_lock);
        return m_passed;
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open { false };
    std::size_t m_arrived { 0 };
    std::size_t m_passed { 0 };
};
