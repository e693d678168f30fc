#include "platform/core/WorkQueue.h"

#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"

#include <future>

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
    std::promise<void> done;
    async([&] {
        task();
        done.set_value();
    });
    done.get_future().wait();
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
