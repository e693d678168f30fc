#include "platform/core/RunLoop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace platform::core {

RunLoop::RunLoop(std::shared_ptr<Clock> clock)
    : m_clock(std::move(clock))
    , m_wakeDescriptor(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (m_wakeDescriptor < 0)
        throw std::runtime_error("RunLoop: cannot make its wake-up descriptor");
}

RunLoop::~RunLoop()
{
    ::close(m_wakeDescriptor);
}

void RunLoop::wake(const std::shared_ptr<EventSource>& source)
{
    if (source) {
        source->wakeUp();
        return;
    }
    const std::uint64_t one = 1;
    // Full only after 2^64 - 2 wake-ups without a wait; a failed write then changes nothing.
    [[maybe_unused]] const auto written = ::write(m_wakeDescriptor, &one, sizeof(one));
}

void RunLoop::post(Task task)
{
    std::shared_ptr<EventSource> source;
    bool waiting;
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(std::move(task));
        source = m_eventSource;
        waiting = m_waiting;
        // One wake-up is enough for every post until the loop waits again.
        m_waiting = false;
    }
    if (waiting || source)
        wake(source);
}

void RunLoop::setEventSource(std::shared_ptr<EventSource> source)
{
    std::lock_guard lock(m_mutex);
    m_eventSource = std::move(source);
}

std::shared_ptr<RunLoop::EventSource> RunLoop::eventSource() const
{
    std::lock_guard lock(m_mutex);
    return m_eventSource;
}

RunLoop::TaskId RunLoop::addTask(Schedule& schedule, double time, Task task)
{
    std::lock_guard lock(m_mutex);
    TaskId id = m_nextId++;
    Deadline deadline { time, m_nextSequence++ };
    schedule.tasks.emplace(deadline, std::make_pair(id, std::move(task)));
    schedule.deadlineById.emplace(id, deadline);
    return id;
}

RunLoop::TaskId RunLoop::schedule(double delaySeconds, Task task)
{
    return scheduleAt(now() + std::max(0.0, delaySeconds), std::move(task));
}

RunLoop::TaskId RunLoop::scheduleAt(double time, Task task)
{
    return addTask(m_scheduled, time, std::move(task));
}

RunLoop::TaskId RunLoop::scheduleOnRealTime(double delaySeconds, Task task)
{
    return addTask(m_realTimeScheduled, m_realTime.now() + std::max(0.0, delaySeconds), std::move(task));
}

void RunLoop::cancel(TaskId id)
{
    std::lock_guard lock(m_mutex);
    for (Schedule* schedule : { &m_scheduled, &m_realTimeScheduled }) {
        auto found = schedule->deadlineById.find(id);
        if (found == schedule->deadlineById.end())
            continue;
        schedule->tasks.erase(found->second);
        schedule->deadlineById.erase(found);
        return;
    }
}

RunLoop::WatchId RunLoop::watchDescriptor(int descriptor, short events, DescriptorHandler handler)
{
    const WatchId id = m_nextWatchId++;
    m_watches.emplace(id, Watch { descriptor, events, std::make_shared<DescriptorHandler>(std::move(handler)) });
    return id;
}

void RunLoop::changeWatchedEvents(WatchId id, short events)
{
    if (const auto found = m_watches.find(id); found != m_watches.end())
        found->second.events = events;
}

void RunLoop::unwatchDescriptor(WatchId id)
{
    m_watches.erase(id);
}

bool RunLoop::runOnePosted()
{
    Task task;
    {
        std::lock_guard lock(m_mutex);
        if (m_posted.empty())
            return false;
        task = std::move(m_posted.front());
        m_posted.pop_front();
    }
    task();
    return true;
}

bool RunLoop::runOneDue()
{
    Task task;
    {
        std::lock_guard lock(m_mutex);
        // Whichever of the two is due first; a real-time one when both are.
        Schedule* schedule = nullptr;
        if (m_realTimeScheduled.dueBy(m_realTime.now()))
            schedule = &m_realTimeScheduled;
        else if (m_scheduled.dueBy(m_clock->now()))
            schedule = &m_scheduled;
        else
            return false;
        auto first = schedule->tasks.begin();
        task = std::move(first->second.second);
        schedule->deadlineById.erase(first->second.first);
        schedule->tasks.erase(first);
    }
    task();
    return true;
}

bool RunLoop::anyDue() const
{
    std::lock_guard lock(m_mutex);
    return !m_posted.empty() || m_scheduled.dueBy(m_clock->now()) || m_realTimeScheduled.dueBy(m_realTime.now());
}

bool RunLoop::anyDescriptorReady() const
{
    return std::any_of(m_watches.begin(), m_watches.end(), [](const auto& entry) { return entry.second.ready != 0; });
}

void RunLoop::waitOnDescriptors(double seconds)
{
    std::vector<pollfd> descriptors;
    std::vector<WatchId> watched;
    descriptors.reserve(m_watches.size() + 1);
    watched.reserve(m_watches.size());
    for (const auto& [id, watch] : m_watches) {
        descriptors.push_back({ watch.descriptor, watch.events, 0 });
        watched.push_back(id);
    }

    std::unique_lock lock(m_mutex);
    if (const auto source = m_eventSource) {
        // A post from now on wakes the source, so none is missed between here and its wait.
        if (seconds > 0 && (!m_posted.empty() || m_quit))
            seconds = 0;
        lock.unlock();
        source->dispatch(std::max(0.0, seconds), descriptors);
    } else {
        if (!(seconds > 0) || !m_posted.empty() || m_quit) {
            if (descriptors.empty())
                return;
            seconds = 0;
        }
        // A post from now on writes the wake-up descriptor.
        m_waiting = seconds > 0;
        lock.unlock();
        descriptors.push_back({ m_wakeDescriptor, POLLIN, 0 });
        timespec limit {};
        const bool endless = seconds > 1e9;
        if (!endless) {
            const double whole = std::floor(seconds);
            limit.tv_sec = static_cast<time_t>(whole);
            limit.tv_nsec = static_cast<long>((seconds - whole) * 1e9);
        }
        ::ppoll(descriptors.data(), descriptors.size(), endless ? nullptr : &limit, nullptr);
        lock.lock();
        m_waiting = false;
        lock.unlock();
        if (descriptors.back().revents != 0) {
            std::uint64_t count;
            [[maybe_unused]] const auto read = ::read(m_wakeDescriptor, &count, sizeof(count));
        }
        descriptors.pop_back();
    }
    // What the event source dispatched may have ended watches or begun others meanwhile.
    for (std::size_t i = 0; i < watched.size(); ++i) {
        const auto found = m_watches.find(watched[i]);
        if (found != m_watches.end() && found->second.descriptor == descriptors[i].fd)
            found->second.ready |= descriptors[i].revents;
    }
}

int RunLoop::handleReadyDescriptors()
{
    std::vector<WatchId> ready;
    for (const auto& [id, watch] : m_watches) {
        if (watch.ready != 0)
            ready.push_back(id);
    }
    int ran = 0;
    for (const WatchId id : ready) {
        // An earlier handler may have ended this watch.
        const auto found = m_watches.find(id);
        if (found == m_watches.end() || found->second.ready == 0)
            continue;
        const short events = found->second.ready;
        found->second.ready = 0;
        const auto handler = found->second.handler;
        (*handler)(events);
        ++ran;
    }
    return ran;
}

int RunLoop::pump()
{
    return pump(true);
}

int RunLoop::pumpBeforeWaiting()
{
    return pump(false);
}

int RunLoop::pump(bool firstPassLooksAtDescriptors)
{
    int ran = 0;
    for (bool looks = firstPassLooksAtDescriptors;; looks = true) {
        while (runOnePosted() || runOneDue())
            ++ran;
        if (const bool served = eventSource() != nullptr; served || !m_watches.empty()) {
            // What the last wait found is handled first; a look costs a system call. The event
            // source is always looked at: it dispatches its own work there.
            if (served || (looks && !anyDescriptorReady()))
                waitOnDescriptors(0);
            handleReadyDescriptors();
            while (runOnePosted() || runOneDue())
                ++ran;
        }
        runIdleObservers();
        if (!anyDue())
            return ran;
    }
}

RunLoop::ObserverId RunLoop::addIdleObserver(Task observer)
{
    const ObserverId id = m_nextObserverId++;
    m_idleObservers.emplace(id, std::move(observer));
    return id;
}

void RunLoop::removeIdleObserver(ObserverId id)
{
    m_idleObservers.erase(id);
}

void RunLoop::whenIdle(Task task)
{
    auto id = std::make_shared<ObserverId>(0);
    *id = addIdleObserver([this, id, task = std::move(task)] {
        removeIdleObserver(*id);
        task();
    });
}

void RunLoop::runIdleObservers()
{
    // An observer may add or remove observers; run those registered now, each once.
    std::vector<ObserverId> ids;
    for (const auto& [id, observer] : m_idleObservers)
        ids.push_back(id);
    for (ObserverId id : ids) {
        auto found = m_idleObservers.find(id);
        if (found == m_idleObservers.end())
            continue;
        auto observer = found->second;
        observer();
    }
}

void RunLoop::advance(double seconds)
{
    auto* manual = dynamic_cast<ManualClock*>(m_clock.get());
    if (!manual)
        throw std::logic_error("RunLoop::advance needs a ManualClock");
    const double target = manual->now() + std::max(0.0, seconds);
    pump();
    for (;;) {
        double next;
        {
            std::lock_guard lock(m_mutex);
            if (!m_scheduled.dueBy(target))
                break;
            next = m_scheduled.tasks.begin()->first.time;
        }
        manual->set(std::max(manual->now(), next));
        pump();
    }
    manual->set(target);
    pump();
}

void RunLoop::waitForWork(double seconds)
{
    // What a wait found ready is handled first.
    if (anyDescriptorReady())
        return;
    // Tasks on real time are due when they are due, whatever wait the caller chose.
    {
        std::lock_guard lock(m_mutex);
        if (!m_realTimeScheduled.tasks.empty())
            seconds = std::min(seconds, m_realTimeScheduled.tasks.begin()->first.time - m_realTime.now());
    }
    waitOnDescriptors(std::max(0.0, seconds));
}

bool RunLoop::runUntil(const std::function<bool()>& condition, double realTimeLimitSeconds)
{
    SteadyClock realTime;
    const double giveUpAt = realTime.now() + realTimeLimitSeconds;
    for (;;) {
        pumpBeforeWaiting();
        if (condition())
            return true;
        const double remaining = giveUpAt - realTime.now();
        if (remaining <= 0)
            return false;
        waitForWork(std::min({ remaining, secondsToNextDeadline(), 0.05 }));
    }
}

void RunLoop::run()
{
    for (;;) {
        pumpBeforeWaiting();
        {
            std::lock_guard lock(m_mutex);
            if (m_quit) {
                m_quit = false;
                return;
            }
        }
        waitForWork(std::min(1.0, secondsToNextDeadline()));
    }
}

double RunLoop::secondsToNextDeadline() const
{
    std::lock_guard lock(m_mutex);
    double seconds = std::numeric_limits<double>::infinity();
    if (!m_scheduled.tasks.empty())
        seconds = m_scheduled.tasks.begin()->first.time - m_clock->now();
    if (!m_realTimeScheduled.tasks.empty())
        seconds = std::min(seconds, m_realTimeScheduled.tasks.begin()->first.time - m_realTime.now());
    return std::max(0.0, seconds);
}

void RunLoop::quit()
{
    std::shared_ptr<EventSource> source;
    bool waiting;
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        source = m_eventSource;
        waiting = m_waiting;
        m_waiting = false;
    }
    if (waiting || source)
        wake(source);
}

bool RunLoop::hasPendingWork() const
{
    std::lock_guard lock(m_mutex);
    return !m_posted.empty() || !m_scheduled.tasks.empty() || !m_realTimeScheduled.tasks.empty();
}

} // namespace platform::core
