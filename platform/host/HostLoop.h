#pragma once

#include "platform/core/Clock.h"

#include <functional>
#include <optional>

namespace platform::host {

// How the host lets the app run for a while: headless it only runs the main loop; a desktop window
// also takes the person's input and draws. Either way the app may ask to end (its process exit),
// which ends every wait at once. Main thread only.
class HostLoop {
public:
    virtual ~HostLoop() = default;

    // Runs the app until `condition` holds, the app ends or `seconds` of real time pass. Answers
    // whether the condition held.
    bool runUntil(const std::function<bool()>& condition, double seconds)
    {
        return runUntilOrEnded(condition, seconds) && !hasEnded();
    }
    void runFor(double seconds)
    {
        runUntilOrEnded([] { return false; }, seconds);
    }

    // The app's process exit: recorded here instead of ending the process under the host's feet.
    void end(int code) { m_exitCode = code; }
    bool hasEnded() const { return m_exitCode.has_value(); }
    std::optional<int> exitCode() const { return m_exitCode; }
    // Someone outside asked the process to stop with `signal` (Ctrl-C sends SIGINT): the app ends as
    // when its window is closed, and the signal stays for whoever tells how the run ended.
    void stop(int signal)
    {
        m_stopSignal = signal;
        end(0);
    }
    std::optional<int> stopSignal() const { return m_stopSignal; }

    // The time its waits are measured in, in seconds: real time, unless the loop keeps its own.
    virtual double now() const { return core::SteadyClock().now(); }

    // How many pictures of the app it has put on a screen: none when nothing is shown.
    virtual int framesPresented() const { return 0; }

protected:
    // Runs until `condition` holds, hasEnded() or the time passes.
    virtual bool runUntilOrEnded(const std::function<bool()>& condition, double seconds) = 0;

private:
    std::optional<int> m_exitCode;
    std::optional<int> m_stopSignal;
};

} // namespace platform::host
