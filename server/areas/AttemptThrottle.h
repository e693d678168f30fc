#pragma once

#include "server/areas/RecentEvents.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace demo {

// Repeated failures of an attempt that guesses a secret (a password, a code) slow the next attempts
// down and may then lock them out for a while, counted per key (a client, an account). Failures older
// than `remembered` are forgotten; a key that is locked or waiting is never forgotten for another.
// Thread-safe.
class AttemptThrottle {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct Rule {
        // Failures that ask no wait; each one beyond waits twice as long as the one before, from a
        // second up to a minute.
        int freeFailures { 0 };
        // Failures within `remembered` that lock the key, until the first of them is older; 0 never
        // locks. So no more than these are checked within any such time.
        int lockAfter { 0 };
        // How long a failure counts.
        std::chrono::seconds remembered { 0 };
    };

    // Keys kept, about: beyond them those that hold no one back are forgotten, the quietest first.
    static constexpr std::size_t keysKept = 10000;

    AttemptThrottle(Rule rule, Clock clock);

    // Nothing when an attempt for the key may go ahead now; otherwise what the user is told.
    std::optional<std::string> refusal(const std::string& key) const;
    // Whether the key failed within the time failures count.
    bool hasFailed(const std::string& key) const;
    void failed(const std::string& key);
    // Forgets the key's failures.
    void succeeded(const std::string& key);

private:
    std::optional<std::string> refusalOf(const RecentEvents::Times& failures, std::chrono::steady_clock::time_point now) const;

    Rule m_rule;
    Clock m_clock;
    mutable std::mutex m_mutex;
    mutable RecentEvents m_failures;
};

} // namespace demo
