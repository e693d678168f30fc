#include "AppRun.h"

#include "platform/core/FileIO.h"
#include "platform/testing/ChildProcess.h"
#include "platform/testing/TemporaryFolder.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The most memory the process has held so far ("VmHWM"), its own alone: the figure that the system
// gives once it ended also counts the children it waited for (the web engine's process).
long peakResidentKilobytesOf(pid_t process)
{
    const auto status = platform::core::FileIO::read("/proc/" + std::to_string(process) + "/status");
    const auto at = status ? status->find("VmHWM:") : std::string::npos;
    return at == std::string::npos ? 0 : std::stol(status->substr(at + 6));
}

} // namespace

AppRun AppRun::alongTour(const std::string& tour, const std::string& serverAddress)
{
    return alongTour(tour, serverAddress, {});
}

AppRun AppRun::alongTour(const std::string& tour, const std::string& serverAddress,
    const std::function<void(std::size_t step, pid_t app)>& atStepEnd)
{
    const platform::testing::TemporaryFolder folder("gamebox-bench-run");
    const auto tourFile = folder.path() / "bench.tour";
    if (!platform::core::FileIO::writeAtomically(tourFile, tour))
        throw std::runtime_error("cannot write the tour");

    AppRun run;
    const auto start = Clock::now();
    // With --verbose the host prints the screen it left the app on after every step, not only when
    // the screen changed: each step's end is then seen.
    platform::testing::ChildProcess app(GAMEBOX_BINARY,
        { "--headless", "--verbose", "--data", (folder.path() / "data").string(), "--base-url", serverAddress, "--tour", tourFile.string() });
    while (const auto line = app.readLine()) {
        if (line->starts_with("  on ")) {
            run.secondsToStepEnd.push_back(secondsSince(start));
            run.peakResidentKilobytes = std::max(run.peakResidentKilobytes, peakResidentKilobytesOf(app.pid()));
            if (atStepEnd)
                atStepEnd(run.secondsToStepEnd.size() - 1, app.pid());
        }
        if (*line == "tour passed")
            run.passed = true;
    }
    run.passed = app.waitForExit() == 0 && run.passed;
    return run;
}

double AppRun::secondsToFirstLine(const std::vector<std::string>& arguments)
{
    const auto start = Clock::now();
    platform::testing::ChildProcess app(GAMEBOX_BINARY, arguments);
    if (!app.readLine())
        throw std::runtime_error("the app printed nothing");
    const double seconds = secondsSince(start);
    app.waitForExit();
    return seconds;
}
