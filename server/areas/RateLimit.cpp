/*
 * Tests the count and records the event under one lock, so that two calls cannot both take a key's
 * last place.
 */
#include "server/areas/RateLimit.h"

namespace demo {

RateLimit::RateLimit(std::size_t most, std::chrono::seconds window, Clock clock)
    : m_most(most)
    , m_clock(std::move(clock))
    , m_events(keysKept, window, [most](const RecentEvents::Times& events, auto) { return events.size() >= most; })
{
}

bool RateLimit::take(const std::string& key)
{
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    // Refused events are not recorded.
    if (m_events.of(key, now).size() >= m_most)
        return false;
    m_events.add(key, now);
    return true;
}

} // namespace demo
