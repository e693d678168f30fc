#pragma once

#include "platform/core/Timer.h"

#include <memory>

// The one-tap carrier login service. Only what the login store needs exists so far: the shared
// instance and stopping the token-prefetch timer that the service runs while its login page may
// still be opened. Main thread only.
class YiDunLoginManager {
public:
    // One per environment, made on first use.
    static std::shared_ptr<YiDunLoginManager> shareInstance();

    // Stops the repeating token prefetch and drops its timer; does nothing when none runs.
    void cancelNSTimer();

private:
    std::unique_ptr<platform::core::Timer> m_prefetchTimer;
};
