#include "platform/host/HeadlessLoop.h"

#include "platform/core/RunLoop.h"

namespace platform::host {

bool HeadlessLoop::runUntilOrEnded(const std::function<bool()>& condition, double seconds)
{
    bool held = false;
    m_runLoop.runUntil([&] { return hasEnded() || (held = condition()); }, seconds);
    return held;
}

} // namespace platform::host
