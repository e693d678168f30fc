#pragma once

#include "platform/core/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace platform::core {

// The main thread's loop: tasks posted for the next turn, and tasks due at a time on the clock.
//
// post() may be called from any thread; everything else belongs to the main thread. Posted tasks run
// in the order they were posted, after the task that is running now. Scheduled tasks run in deadline
// order (ties in scheduling order).
class RunLoop {
public:
    using Task = std::function<void()>;
    using TaskId = std::uint64_t;

    // Another loop's events that the main thread serves too (a toolkit's main context): each turn
    // dispatches what it has ready, and the loop waits on it instead of sleeping, so its events
    // arrive on the main thread without busy waiting.
    class EventSource {
    public:
        virtual ~EventSource() = default;
        // Dispatches what is ready, waiting at most `seconds` (none: 0) for something to be.
        virtual void dispatch(double seconds) = 0;
        // Any thread: ends the wait of dispatch() now, or makes the next one return at once.
        virtual void wakeUp() = 0;
    };

    explicit RunLoop(std::shared_ptr<Clock> clock);

    double now() const { return m_clock->now(); }
    Clock& clock() { return *m_clock; }

    void post(Task task);
    TaskId schedule(double delaySeconds, Task task);
    TaskId scheduleAt(double time, Task task);
    void cancel(TaskId id);

    // Runs every posted task and every task due by now, including what they post, until none is left.
    // Returns how many tasks ran.
    int pump();

    // Only with a ManualClock: moves time forward by `seconds`, stepping the clock to each deadline on
    // the way so that due tasks (and the tasks they schedule) run in time order.
    void advance(double seconds);

    // Pumps, and waits in real time for work posted from other threads, until `condition` holds or
    // `realTimeLimitSeconds` pass. Returns whether the condition held.
    bool runUntil(const std::function<bool()>& condition, double realTimeLimitSeconds);

    // Production loop: runs until quit() is called (from any thread).
    void run();
    void quit();

    bool hasPendingWork() const;

    // Serves `source` from now on (null: none). Main thread only.
    void setEventSource(std::shared_ptr<EventSource> source);
    // Waits until work is posted, the event source has dispatched something, or `seconds` of real
    // time pass; a host loop that also waits on other events calls it in short slices.
    void waitForWork(double seconds);
    // How long until the earliest scheduled task is due on this loop's clock (0 when one is due now,
    // infinity when none is scheduled).
    double secondsToNextDeadline() const;

    // Work that runs once the loop has nothing left to do in a turn, before it would wait: the window
    // lays out and redraws there, so a burst of changes costs one pass. An observer that posts work
    // makes the turn go on. Main thread only.
    using ObserverId = std::uint64_t;
    ObserverId addIdleObserver(Task observer);
    void removeIdleObserver(ObserverId id);

private:
    struct Deadline {
        double time;
        std::uint64_t sequence;
        bool operator<(const Deadline& other) const
        {
            return time < other.time || (time == other.time && sequence < other.sequence);
        }
    };

    bool runOnePosted();
    void runIdleObservers();
    bool runOneDue();
    std::shared_ptr<EventSource> eventSource() const;

    std::shared_ptr<Clock> m_clock;
    mutable std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    std::deque<Task> m_posted;
    std::map<Deadline, std::pair<TaskId, Task>> m_scheduled;
    std::map<TaskId, Deadline> m_deadlineById;
    std::uint64_t m_nextSequence { 0 };
    TaskId m_nextId { 1 };
    bool m_quit { false };
    std::shared_ptr<EventSource> m_eventSource;
    std::map<ObserverId, Task> m_idleObservers;
    ObserverId m_nextObserverId { 1 };
};

} // namespace platform::core
