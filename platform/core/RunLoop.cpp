#include "platform/core/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <vector>

namespace platform::core {

RunLoop::RunLoop(std::shared_ptr<Clock> clock)
    : m_clock(std::move(clock))
{
}

void RunLoop::post(Task task)
{
    std::shared_ptr<EventSource> source;
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(std::move(task));
        source = m_eventSource;
    }
    m_wakeUp.notify_one();
    if (source)
        source->wakeUp();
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

RunLoop::TaskId RunLoop::schedule(double delaySeconds, Task task)
{
    return scheduleAt(now() + std::max(0.0, delaySeconds), std::move(task));
}

RunLoop::TaskId RunLoop::scheduleAt(double time, Task task)
{
    std::lock_guard lock(m_mutex);
    TaskId id = m_nextId++;
    Deadline deadline { time, m_nextSequence++ };
    m_scheduled.emplace(deadline, std::make_pair(id, std::move(task)));
    m_deadlineById.emplace(id, deadline);
    return id;
}

void RunLoop::cancel(TaskId id)
{
    std::lock_guard lock(m_mutex);
    auto found = m_deadlineById.find(id);
    if (found == m_deadlineById.end())
        return;
    m_scheduled.erase(found->second);
    m_deadlineById.erase(found);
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
        if (m_scheduled.empty() || m_scheduled.begin()->first.time > m_clock->now())
            return false;
        auto first = m_scheduled.begin();
        task = std::move(first->second.second);
        m_deadlineById.erase(first->second.first);
        m_scheduled.erase(first);
    }
    task();
    return true;
}

int RunLoop::pump()
{
    int ran = 0;
    for (;;) {
        while (runOnePosted() || runOneDue())
            ++ran;
        if (const auto source = eventSource()) {
            source->dispatch(0);
            while (runOnePosted() || runOneDue())
                ++ran;
        }
        runIdleObservers();
        std::lock_guard lock(m_mutex);
        const bool due = !m_scheduled.empty() && m_scheduled.begin()->first.time <= m_clock->now();
        if (m_posted.empty() && !due)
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
            if (m_scheduled.empty() || m_scheduled.begin()->first.time > target)
                break;
            next = m_scheduled.begin()->first.time;
        }
        manual->set(std::max(manual->now(), next));
        pump();
    }
    manual->set(target);
    pump();
}

void RunLoop::waitForWork(double seconds)
{
    std::unique_lock lock(m_mutex);
    if (m_eventSource) {
        if (!m_posted.empty() || m_quit)
            return;
        // A post from now on wakes the source, so none is missed between here and its wait.
        const auto source = m_eventSource;
        lock.unlock();
        source->dispatch(std::max(0.0, seconds));
        return;
    }
    m_wakeUp.wait_for(lock, std::chrono::duration<double>(std::max(0.0, seconds)),
        [this] { return !m_posted.empty() || m_quit; });
}

bool RunLoop::runUntil(const std::function<bool()>& condition, double realTimeLimitSeconds)
{
    SteadyClock realTime;
    const double giveUpAt = realTime.now() + realTimeLimitSeconds;
    for (;;) {
        pump();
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
        pump();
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
    if (m_scheduled.empty())
        return std::numeric_limits<double>::infinity();
    return std::max(0.0, m_scheduled.begin()->first.time - m_clock->now());
}

void RunLoop::quit()
{
    std::shared_ptr<EventSource> source;
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        source = m_eventSource;
    }
    m_wakeUp.notify_one();
    if (source)
        source->wakeUp();
}

bool RunLoop::hasPendingWork() const
{
    std::lock_guard lock(m_mutex);
    return !m_posted.empty() || !m_scheduled.empty();
}

} // namespace platform::core
