#include "AppRun.h"

#include "platform/core/FileIO.h"
#include "platform/testing/ChildProcess.h"
#include "platform/testing/TemporaryFolder.h"

#include <chrono>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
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
            if (atStepEnd)
                atStepEnd(run.secondsToStepEnd.size() - 1, app.pid());
        }
        if (*line == "tour passed")
            run.passed = true;
    }
    run.passed = app.waitForExit() == 0 && run.passed;
    run.peakResidentKilobytes = app.peakResidentKilobytes().value_or(0);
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
