#pragma once

#include "platform/host/HostLoop.h"

namespace platform::core {
class RunLoop;
}

namespace platform::host {

// No window: the main loop runs and nothing is drawn until a step asks for a picture.
class HeadlessLoop final : public HostLoop {
public:
    explicit HeadlessLoop(core::RunLoop& runLoop)
        : m_runLoop(runLoop)
    {
    }

protected:
    bool runUntilOrEnded(const std::function<bool()>& condition, double seconds) override;

private:
    core::RunLoop& m_runLoop;
};

} // namespace platform::host
