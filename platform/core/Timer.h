#pragma once

#include "platform/core/RunLoop.h"

#include <functional>
#include <limits>
#include <memory>

namespace platform::core {

// A timer on the main run loop. The object that starts a timer owns it: destroying the Timer
// invalidates it, so a timer whose owner is gone never fires. A callback may invalidate or destroy
// its own timer.
class Timer {
public:
    enum class Repeats { no, yes };
    static constexpr double distantFuture = std::numeric_limits<double>::infinity();
    // The least interval of a repeating timer; shorter ones are taken as this.
    static constexpr double minimumRepeatingInterval = 0.0001;

    // Scheduled at once on the environment's run loop: first fire after `interval` seconds.
    static std::unique_ptr<Timer> scheduled(double interval, Repeats repeats, std::function<void()> callback);

    Timer(std::shared_ptr<RunLoop> runLoop, double interval, Repeats repeats, std::function<void()> callback);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void invalidate();
    bool isValid() const;
    double interval() const;

    // Absolute time on the run loop's clock; distantFuture parks the timer without invalidating it.
    void setFireDate(double time);
    double fireDate() const;

    // Fires now; a one-shot timer is then invalid, a repeating one keeps its schedule.
    void fire();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace platform::core
