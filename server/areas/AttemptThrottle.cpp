#include "server/areas/AttemptThrottle.h"

#include <algorithm>

namespace demo {

namespace {

// Keys remembered at most; beyond it the quietest are forgotten.
constexpr std::size_t kKeysKept = 10000;
constexpr std::chrono::seconds kLongestWait { 60 };

template <class Duration>
long long roundedUp(std::chrono::steady_clock::duration left)
{
    const auto whole = std::chrono::ceil<Duration>(left).count();
    return std::max<long long>(whole, 1);
}

} // namespace

AttemptThrottle::AttemptThrottle(Rule rule, Clock clock)
    : m_rule(rule)
    , m_clock(std::move(clock))
{
}

std::size_t AttemptThrottle::recentFailures(const std::deque<std::chrono::steady_clock::time_point>& failures,
    std::chrono::steady_clock::time_point now) const
{
    return static_cast<std::size_t>(std::count_if(failures.begin(), failures.end(), [&](auto at) { return now - at < m_rule.remembered; }));
}

std::optional<std::string> AttemptThrottle::refusal(const std::string& key) const
{
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    const auto found = m_failures.find(key);
    if (found == m_failures.end() || found->second.empty())
        return std::nullopt;
    const auto count = static_cast<int>(recentFailures(found->second, now));
    const auto last = found->second.back();
    if (m_rule.lockAfter > 0 && count >= m_rule.lockAfter) {
        if (const auto left = last + m_rule.remembered - now; left > std::chrono::seconds(0))
            return "尝试次数过多，请" + std::to_string(roundedUp<std::chrono::minutes>(left)) + "分钟后再试";
        return std::nullopt;
    }
    if (count <= m_rule.freeFailures)
        return std::nullopt;
    const auto wait = std::min(std::chrono::seconds(1LL << std::min(count - m_rule.freeFailures - 1, 6)), kLongestWait);
    if (const auto left = last + wait - now; left > std::chrono::seconds(0))
        return "尝试过于频繁，请" + std::to_string(roundedUp<std::chrono::seconds>(left)) + "秒后再试";
    return std::nullopt;
}

void AttemptThrottle::failed(const std::string& key)
{
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    if (m_failures.size() >= kKeysKept && !m_failures.contains(key)) {
        const auto quietest = std::min_element(m_failures.begin(), m_failures.end(), [](const auto& a, const auto& b) {
            return (a.second.empty() ? std::chrono::steady_clock::time_point() : a.second.back())
                < (b.second.empty() ? std::chrono::steady_clock::time_point() : b.second.back());
        });
        m_failures.erase(quietest);
    }
    auto& failures = m_failures[key];
    while (!failures.empty() && now - failures.front() >= m_rule.remembered)
        failures.pop_front();
    failures.push_back(now);
}

void AttemptThrottle::succeeded(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    m_failures.erase(key);
}

} // namespace demo
