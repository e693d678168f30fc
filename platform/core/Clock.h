#pragma once

namespace platform::core {

// Time in seconds since an arbitrary origin. The run loop reads time only through a clock, so tests
// can replace real time with a manual one and a 60-second countdown takes no real time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    // Seconds since the Unix epoch: the time of day that a person reads (the status bar's clock).
    virtual double secondsSinceEpoch() const = 0;
};

class SteadyClock final : public Clock {
public:
    double now() const override;
    double secondsSinceEpoch() const override;
};

// Moves only when told to; the run loop's advance() steps it from deadline to deadline. Its time of
// day starts at a fixed moment and moves with it, so what tests draw is the same on every run.
class ManualClock final : public Clock {
public:
    // 1 May 2024, 09:41:00 UTC.
    static constexpr double epochAtZero = 1714556460;

    double now() const override { return m_now; }
    double secondsSinceEpoch() const override { return epochAtZero + m_now; }
    void set(double seconds) { m_now = seconds; }

private:
    double m_now { 0 };
};

} // namespace platform::core
