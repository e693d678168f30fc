#pragma once

#include <optional>

namespace platform::core {

// Calendar time, as the phone's date type gives it: milliseconds since 1970-01-01 00:00 UTC. The run
// loop's clock measures intervals and says nothing of the date; this says the date. Real time unless
// a test fixes it. One per environment (WallClock::current()). Main thread only.
class WallClock {
public:
    static WallClock& current();

    // With a fraction below the millisecond, as the real clock reads.
    double millisecondsSince1970() const;
    // Fixes the time that millisecondsSince1970() answers; nothing goes back to real time.
    void setMillisecondsSince1970(std::optional<double> fixed) { m_fixed = fixed; }

private:
    std::optional<double> m_fixed;
};

} // namespace platform::core
