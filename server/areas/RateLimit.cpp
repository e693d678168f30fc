#include "server/areas/RateLimit.h"

#include <algorithm>

namespace demo {

namespace {

// Keys remembered at most; beyond it those whose last event is oldest are forgotten.
constexpr std::size_t kKeysKept = 10000;

} // namespace

RateLimit::RateLimit(std::size_t most, std::chrono::seconds window, Clock clock)
    : m_most(most)
    , m_window(window)
    , m_clock(std::move(clock))
{
}

bool RateLimit::take(const std::string& key)
{
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    if (m_events.size() >= kKeysKept && !m_events.contains(key)) {
        std::erase_if(m_events, [&](const auto& each) { return each.second.empty() || now - each.second.back() >= m_window; });
        if (m_events.size() >= kKeysKept) {
            const auto oldest = std::min_element(m_events.begin(), m_events.end(),
                [](const auto& a, const auto& b) { return a.second.back() < b.second.back(); });
            m_events.erase(oldest);
        }
    }
    auto& events = m_events[key];
    while (!events.empty() && now - events.front() >= m_window)
        events.pop_front();
    if (events.size() >= m_most)
        return false;
    events.push_back(now);
    return true;
}

} // namespace demo
