#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::core {

// Work off the main thread: a serial queue (one worker) or a concurrent one (several). Results go
// back to the main thread through RunLoop::post. The destructor finishes queued work, then joins.
class WorkQueue {
public:
    explicit WorkQueue(std::string label, int workers = 1);
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    const std::string& label() const { return m_label; }
    void async(std::function<void()> task);
    // Runs `task` on the queue and waits for it. Never call it from the queue's own worker.
    void sync(const std::function<void()>& task);

private:
    void work();

    std::string m_label;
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
