#pragma once

#include "platform/core/Clock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>

#include <poll.h>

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
        // Dispatches what is ready, waiting at most `seconds` (none: 0) for something to be, or for
        // one of the loop's own `descriptors` to be ready; sets their `revents` (none: 0).
        virtual void dispatch(double seconds, std::span<pollfd> descriptors) = 0;
        // Any thread: ends the wait of dispatch() now, or makes the next one return at once.
        virtual void wakeUp() = 0;
    };

    explicit RunLoop(std::shared_ptr<Clock> clock);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    double now() const { return m_clock->now(); }
    Clock& clock() { return *m_clock; }

    void post(Task task);
    TaskId schedule(double delaySeconds, Task task);
    TaskId scheduleAt(double time, Task task);
    // Due after `delaySeconds` of real time whatever this loop's clock says, so a test's manual clock
    // neither moves it nor is moved by it: for deadlines that something outside the app keeps with
    // the loop's help (a transport's time-outs).
    TaskId scheduleOnRealTime(double delaySeconds, Task task);
    // Either kind.
    void cancel(TaskId id);

    // A file descriptor that the loop waits on beside its own work (a transport's socket): when it is
    // ready for `events` (poll's POLLIN, POLLOUT), `handler` runs on the main thread with what it is
    // ready for, in the loop's next turn. What the handler makes the app do, it posts. Main thread
    // only; the watch ends before the descriptor is closed.
    using WatchId = std::uint64_t;
    using DescriptorHandler = std::function<void(short readyEvents)>;
    WatchId watchDescriptor(int descriptor, short events, DescriptorHandler handler);
    void changeWatchedEvents(WatchId id, short events);
    void unwatchDescriptor(WatchId id);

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
    // Waits until work is posted, the event source has dispatched something, a watched descriptor is
    // ready, a task on real time is due, or `seconds` of real time pass; a host loop that also waits
    // on other events calls it in short slices.
    void waitForWork(double seconds);
    // How long until the earliest scheduled task is due, on this loop's clock or in real time (0 when
    // one is due now, infinity when none is scheduled).
    double secondsToNextDeadline() const;

    // Work that runs once the loop has nothing left to do in a turn, before it would wait: the window
    // lays out and redraws there, so a burst of changes costs one pass. An observer that posts work
    // makes the turn go on. Main thread only.
    using ObserverId = std::uint64_t;
    ObserverId addIdleObserver(Task observer);
    void removeIdleObserver(ObserverId id);
    // Runs `task` once, the first time the loop has nothing left to do in a turn.
    void whenIdle(Task task);

private:
    struct Deadline {
        double time;
        std::uint64_t sequence;
        bool operator<(const Deadline& other) const
        {
            return time < other.time || (time == other.time && sequence < other.sequence);
        }
    };

    // Tasks in deadline order on one clock.
    struct Schedule {
        std::map<Deadline, std::pair<TaskId, Task>> tasks;
        std::map<TaskId, Deadline> deadlineById;
        bool dueBy(double time) const { return !tasks.empty() && tasks.begin()->first.time <= time; }
    };
    struct Watch {
        int descriptor;
        short events;
        // Shared, so that a handler that ends its own watch runs to its end.
        std::shared_ptr<DescriptorHandler> handler;
        // What a wait found it ready for, not yet handled.
        short ready { 0 };
    };

    TaskId addTask(Schedule& schedule, double time, Task task);
    // pump(), leaving the descriptors of its first pass to the wait that follows it: when that pass
    // is its last, the wait looks at them anyway, and one look fewer is one system call fewer a turn.
    int pumpBeforeWaiting();
    int pump(bool firstPassLooksAtDescriptors);
    bool runOnePosted();
    void runIdleObservers();
    bool runOneDue();
    bool anyDue() const;
    std::shared_ptr<EventSource> eventSource() const;
    // Waits at most `seconds` (none: 0) for the watched descriptors, a post, or the event source's
    // events, and notes what each descriptor is ready for.
    void waitOnDescriptors(double seconds);
    // Runs the handlers of the descriptors found ready; returns how many ran.
    int handleReadyDescriptors();
    bool anyDescriptorReady() const;
    void wake(const std::shared_ptr<EventSource>& source);

    std::shared_ptr<Clock> m_clock;
    SteadyClock m_realTime;
    mutable std::mutex m_mutex;
    std::deque<Task> m_posted;
    Schedule m_scheduled;
    Schedule m_realTimeScheduled;
    std::uint64_t m_nextSequence { 0 };
    // Written to wake the loop from its wait in poll; set only while it waits there.
    int m_wakeDescriptor { -1 };
    bool m_waiting { false };
    std::map<WatchId, Watch> m_watches;
    WatchId m_nextWatchId { 1 };
    TaskId m_nextId { 1 };
    bool m_quit { false };
    std::shared_ptr<EventSource> m_eventSource;
    std::map<ObserverId, Task> m_idleObservers;
    ObserverId m_nextObserverId { 1 };
};

} // namespace platform::core
