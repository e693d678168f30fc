#include "platform/core/MainQueue.h"

#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"

namespace platform::core {

void MainQueue::post(std::function<void()> task)
{
    Environment::current().runLoop->post(std::move(task));
}

void MainQueue::after(double seconds, std::function<void()> task)
{
    Environment::current().runLoop->schedule(seconds, std::move(task));
}

} // namespace platform::core
