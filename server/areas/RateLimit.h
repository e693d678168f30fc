#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace demo {

// At most so many events a key (a client, an address) within a sliding window: what a server allows
// of something cheap to ask and costly to give away, such as new accounts or look-ups of names.
// Thread-safe.
class RateLimit {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    RateLimit(std::size_t most, std::chrono::seconds window, Clock clock);

    // Whether one more event of the key fits now; one that fits is counted.
    bool take(const std::string& key);

private:
    std::size_t m_most;
    std::chrono::seconds m_window;
    Clock m_clock;
    std::mutex m_mutex;
    std::map<std::string, std::deque<std::chrono::steady_clock::time_point>> m_events;
};

} // namespace demo
