#pragma once

#include <functional>

namespace platform::core {

// The main queue of the environment's run loop. post() is the "next turn" hand-off and may be
// called from the main thread only; work on other threads posts to the RunLoop it captured.
class MainQueue {
public:
    static void post(std::function<void()> task);
    // A delayed call that cannot be cancelled; use a Timer when the owner may go away first.
    static void after(double seconds, std::function<void()> task);
};

} // namespace platform::core
