#pragma once

#include <functional>

namespace platform::core {

// The main queue of the environment's run loop. post() is the "next turn" hand-off: from the main
// thread, or from a WorkQueue's task handing its result back. Any other thread posts to the RunLoop
// it captured.
class MainQueue {
public:
    static void post(std::function<void()> task);
    // A delayed call that cannot be cancelled; use a Timer when the owner may go away first. Main
    // thread only.
    static void after(double seconds, std::function<void()> task);
};

} // namespace platform::core
