#include "platform/core/WorkQueue.h"

#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"

#include <future>
#include <utility>

namespace platform::core {

namespace {

thread_local RunLoop* mainRunLoopOfWorker = nullptr;

} // namespace

WorkQueue::WorkQueue(std::string label, int workers, std::shared_ptr<RunLoop> mainRunLoop)
    : m_label(std::move(label))
    , m_mainRunLoop(mainRunLoop ? std::move(mainRunLoop) : Environment::isInstalled() ? Environment::current().runLoop : nullptr)
{
    for (int i = 0; i < std::max(1, workers); ++i)
        m_workers.emplace_back([this] { work(); });
}

WorkQueue::~WorkQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wakeUp.notify_all();
    for (auto& worker : m_workers)
        worker.join();
}

void WorkQueue::async(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wakeUp.notify_one();
}

void WorkQueue::sync(const std::function<void()>& task)
{
    // The worker takes a place in line and then waits, so the queue is held while the caller runs
    // the task itself: the task sees everything queued before it done, and nothing queued after it
    // starts until it returns.
    std::promise<void> reached;
    std::promise<void> released;
    auto release = released.get_future().share();
    async([&reached, release] {
        reached.set_value();
        release.wait();
    });
    reached.get_future().wait();

    // While the task runs here, its hand-offs still go to the loop this queue serves.
    struct Handoff {
        RunLoop* previous;
        explicit Handoff(RunLoop* loop)
            : previous(std::exchange(mainRunLoopOfWorker, loop))
        {
        }
        ~Handoff() { mainRunLoopOfWorker = previous; }
    } handoff(m_mainRunLoop.get());
    struct Release {
        std::promise<void>& released;
        ~Release() { released.set_value(); }
    } releaseOnExit { released };
    task();
}

RunLoop* WorkQueue::mainRunLoopOfThisThread()
{
    return mainRunLoopOfWorker;
}

void WorkQueue::work()
{
    mainRunLoopOfWorker = m_mainRunLoop.get();
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wakeUp.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

void GlobalQueue::async(std::function<void()> task)
{
    Environment::current().globalQueue->async(std::move(task));
}

} // namespace platform::core
