#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::core {

class RunLoop;

// Work off the main thread: a serial queue (one worker) or a concurrent one (several). A task hands
// its result back with MainQueue::post: the queue remembers the main run loop it serves (the one
// given, else that of the environment installed when it is made), so its workers never read the
// environment, which belongs to the main thread. The destructor finishes queued work, then joins.
class WorkQueue {
public:
    explicit WorkQueue(std::string label, int workers = 1, std::shared_ptr<RunLoop> mainRunLoop = nullptr);
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    const std::string& label() const { return m_label; }
    void async(std::function<void()> task);
    // Runs `task` on the calling thread once every task queued before it has run, holding the queue
    // meanwhile (on a serial queue nothing else of it runs alongside); MainQueue::post inside the task
    // still goes to the loop this queue serves. Never call it from the queue's own worker.
    void sync(const std::function<void()>& task);

    // On a worker of a queue made while an environment was installed: that environment's run loop.
    // Null on any other thread.
    static RunLoop* mainRunLoopOfThisThread();

private:
    void work();

    std::string m_label;
    std::shared_ptr<RunLoop> m_mainRunLoop;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping { false };
    std::vector<std::thread> m_workers;
};

// The shared concurrent queue of the environment.
class GlobalQueue {
public:
    static void async(std::function<void()> task);
};

} // namespace platform::core
