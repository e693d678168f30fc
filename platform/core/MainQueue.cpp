#include "platform/core/MainQueue.h"

#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"
#include "platform/core/WorkQueue.h"

namespace platform::core {

void MainQueue::post(std::function<void()> task)
{
    if (RunLoop* mainRunLoop = WorkQueue::mainRunLoopOfThisThread()) {
        mainRunLoop->post(std::move(task));
        return;
    }
    Environment::current().runLoop->post(std::move(task));
}

void MainQueue::after(double seconds, std::function<void()> task)
{
    Environment::current().runLoop->schedule(seconds, std::move(task));
}

} // namespace platform::core
