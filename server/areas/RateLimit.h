#pragma once

#include "server/areas/RecentEvents.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace demo {

// At most so many events a key (a client, an address) within a sliding window: what a server allows
// of something cheap to ask and costly to give away, such as new accounts or look-ups of names. A key
// at its limit is never forgotten for another. Thread-safe.
class RateLimit {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Keys kept, about: beyond them those below their limit are forgotten, the quietest first.
    static constexpr std::size_t keysKept = 10000;

    RateLimit(std::size_t most, std::chrono::seconds window, Clock clock);

    // Whether one more event of the key fits now; one that fits is counted.
    bool take(const std::string& key);

private:
    std::size_t m_most;
    Clock m_clock;
    std::mutex m_mutex;
    RecentEvents m_events;
};

} // namespace demo
