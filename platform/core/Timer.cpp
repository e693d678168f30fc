#include "platform/core/Timer.h"

#include "platform/core/Environment.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace platform::core {

struct Timer::State : std::enable_shared_from_this<Timer::State> {
    std::shared_ptr<RunLoop> runLoop;
    double interval;
    Repeats repeats;
    std::function<void()> callback;
    bool valid { true };
    double fireDate { 0 };
    RunLoop::TaskId pending { 0 };
    // Counts every arming, so the loop can tell that a callback set its own next fire date.
    std::uint64_t armings { 0 };

    void arm(double time)
    {
        disarm();
        ++armings;
        fireDate = time;
        if (!valid || std::isinf(time))
            return;
        pending = runLoop->scheduleAt(time, [weak = weak_from_this()] {
            if (auto self = weak.lock()) {
                self->pending = 0;
                self->fireFromLoop();
            }
        });
    }

    void disarm()
    {
        if (pending)
            runLoop->cancel(pending);
        pending = 0;
    }

    void fireFromLoop()
    {
        const double firedAt = fireDate;
        const std::uint64_t armingsBefore = armings;
        run();
        // A callback that parked or moved its own timer has settled the next fire date itself.
        if (!valid || repeats == Repeats::no || armings != armingsBefore)
            return;
        // A loop that was blocked skips the ticks it missed instead of firing them in a burst.
        double next = firedAt + interval;
        const double now = runLoop->now();
        if (next <= now && interval > 0)
            next = firedAt + interval * (std::floor((now - firedAt) / interval) + 1);
        arm(next);
    }

    void run()
    {
        const bool once = repeats == Repeats::no;
        if (once) {
            valid = false;
            disarm();
        }
        auto protector = shared_from_this();
        // A one-shot timer is done once it fires: it lets go of what its callback holds then, as an
        // invalidated one does, so an owner captured by its own timer is not kept alive by it.
        auto callbackCopy = once ? std::exchange(callback, nullptr) : callback;
        if (callbackCopy)
            callbackCopy();
    }
};

std::unique_ptr<Timer> Timer::scheduled(double interval, Repeats repeats, std::function<void()> callback)
{
    return std::make_unique<Timer>(Environment::current().runLoop, interval, repeats, std::move(callback));
}

Timer::Timer(std::shared_ptr<RunLoop> runLoop, double interval, Repeats repeats, std::function<void()> callback)
    : m_state(std::make_shared<State>())
{
    m_state->runLoop = std::move(runLoop);
    // A repeating timer needs time between its ticks or it would fire for ever at one instant; the
    // phone takes a tenth of a millisecond for anything shorter.
    m_state->interval = std::max(repeats == Repeats::yes ? minimumRepeatingInterval : 0.0, interval);
    m_state->repeats = repeats;
    m_state->callback = std::move(callback);
    m_state->arm(m_state->runLoop->now() + m_state->interval);
}

Timer::~Timer()
{
    invalidate();
}

void Timer::invalidate()
{
    m_state->valid = false;
    m_state->disarm();
    // Drop what the callback captured now, as the phone does, not when the owner goes.
    m_state->callback = nullptr;
}

bool Timer::isValid() const
{
    return m_state->valid;
}

double Timer::interval() const
{
    return m_state->interval;
}

void Timer::setFireDate(double time)
{
    if (m_state->valid)
        m_state->arm(time);
}

double Timer::fireDate() const
{
    return m_state->fireDate;
}

void Timer::fire()
{
    if (m_state->valid)
        m_state->run();
}

} // namespace platform::core
