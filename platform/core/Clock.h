#pragma once

namespace platform::core {

// Time in seconds since an arbitrary origin. The run loop reads time only through a clock, so tests
// can replace real time with a manual one and a 60-second countdown takes no real time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class SteadyClock final : public Clock {
public:
    double now() const override;
};

// Moves only when told to; the run loop's advance() steps it from deadline to deadline.
class ManualClock final : public Clock {
public:
    double now() const override { return m_now; }
    void set(double seconds) { m_now = seconds; }

private:
    double m_now { 0 };
};

} // namespace platform::core
