/*
 * Works out from the times of a key's recent failures whether its next attempt must wait. Nothing
 * is stored about a lock or a wait: both are computed again at each question, so they end by
 * themselves as time passes. Callers ask for a refusal before an attempt and report its outcome
 * afterwards.
 */
#include "server/areas/AttemptThrottle.h"

#include <algorithm>

namespace demo {

namespace {

constexpr std::chrono::seconds kLongestWait { 60 };

// Rounds up so that the user isn't told too short a time: 61 seconds left read as 2 minutes.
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
    , m_failures(keysKept, rule.remembered, [this](const RecentEvents::Times& failures, auto now) { return refusalOf(failures, now).has_value(); })
{
}

// Takes no lock itself: the callers hold the mutex, and locking it again here would deadlock.
std::optional<std::string> AttemptThrottle::refusalOf(const RecentEvents::Times& failures, std::chrono::steady_clock::time_point now) const
{
    if (failures.empty())
        return std::nullopt;
    const auto count = static_cast<int>(failures.size());
    const auto last = failures.back();
    if (m_rule.lockAfter > 0 && count >= m_rule.lockAfter) {
        // Locked until the oldest of the last failures that lock it is no longer remembered.
        const auto oldestLocking = failures[static_cast<std::size_t>(count - m_rule.lockAfter)];
        // With lockAfter 3, failures at 0, 10, 20 and 30 seconds lock until the one at 10 seconds
        // expires.
        if (const auto left = oldestLocking + m_rule.remembered - now; left > std::chrono::seconds(0))
            return "尝试次数过多，请" + std::to_string(roundedUp<std::chrono::minutes>(left)) + "分钟后再试";
        return std::nullopt;
    }
    if (count <= m_rule.freeFailures)
        return std::nullopt;
    // With two free failures the third waits 1 second, the fourth 2, the ninth 64 cut to 60.
    // Capping the exponent at 6 keeps the shift in range for any count.
    const auto wait = std::min(std::chrono::seconds(1LL << std::min(count - m_rule.freeFailures - 1, 6)), kLongestWait);
    if (const auto left = last + wait - now; left > std::chrono::seconds(0))
        return "尝试过于频繁，请" + std::to_string(roundedUp<std::chrono::seconds>(left)) + "秒后再试";
    return std::nullopt;
}

std::optional<std::string> AttemptThrottle::refusal(const std::string& key) const
{
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    return refusalOf(m_failures.of(key, now), now);
}

bool AttemptThrottle::hasFailed(const std::string& key) const
{
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    return !m_failures.of(key, now).empty();
}

void AttemptThrottle::failed(const std::string& key)
{
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    m_failures.add(key, now);
}

void AttemptThrottle::succeeded(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    m_failures.forget(key);
}

} // namespace demo
