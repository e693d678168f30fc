#include "support/AppRun.h"
#include "support/DemoServerProcess.h"
#include "support/FirstLaunchTour.h"
#include "support/PairedFigures.h"
#include "support/ProcessTreeMemory.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The video tab, to the first frame of its first video.
constexpr char toTheFirstFrame[] = R"(tap-tab 2
expect-video
)";

// The first video played, then the next one, a few seconds each.
constexpr char playingTwoVideos[] = R"(tap-at 187 420
wait 3
swipe up
wait 3
)";

// The start waits 0.2 s after its page settles; the picture should follow within 0.1 s.
constexpr double goalFirstFrameSeconds = 0.3;
constexpr double goalMegabytes = 80;

// From the end of the step before the video tab's tap to the first frame.
double secondsToTheFirstFrame(const AppRun& run)
{
    const auto& ends = run.secondsToStepEnd;
    return ends.at(ends.size() - 1) - ends.at(ends.size() - 3);
}

} // namespace

// The video tab's first frame, tapped right after the tab bar came (the game tab's own requests and
// pictures still on their way), against the same tap once the app has been idle at the tab bar for
// longer than the demo server keeps an unused connection.
static void BM_FirstVideoFrameAfterTheVideoTab(benchmark::State& state)
{
    const DemoServerProcess server;
    PairedFigures seconds;
    for (auto _ : state) {
        const auto atOnce = AppRun::alongTour(std::string(firstLaunchToTheTabBar) + toTheFirstFrame, server.baseURL());
        const auto idle = AppRun::alongTour(std::string(firstLaunchToTheTabBar) + "wait 6\n" + toTheFirstFrame, server.baseURL());
        if (!atOnce.passed || !idle.passed) {
            state.SkipWithError("no video showed a frame");
            return;
        }
        seconds.add(secondsToTheFirstFrame(atOnce), secondsToTheFirstFrame(idle));
        state.SetIterationTime(secondsToTheFirstFrame(atOnce));
    }
    state.counters["after_launch_ms"] = seconds.measured() * 1e3;
    state.counters["idle_ms"] = seconds.reference() * 1e3;
    state.counters["goal_ms"] = goalFirstFrameSeconds * 1e3;
}
BENCHMARK(BM_FirstVideoFrameAfterTheVideoTab)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// The most memory the app's process holds while the feed plays two videos, against the same launch
// that stays on the game tab as long.
static void BM_PeakMemoryWhileAVideoPlays(benchmark::State& state)
{
    const DemoServerProcess server;
    PairedFigures peaks;
    for (auto _ : state) {
        const auto playing = AppRun::alongTour(std::string(firstLaunchToTheTabBar) + toTheFirstFrame + playingTwoVideos, server.baseURL());
        const auto gameTab = AppRun::alongTour(std::string(firstLaunchToTheTabBar) + "wait 7\n", server.baseURL());
        if (!playing.passed || !gameTab.passed) {
            state.SkipWithError("a tour failed");
            return;
        }
        peaks.add(megabytes(playing.peakResidentKilobytes), megabytes(gameTab.peakResidentKilobytes));
        state.SetIterationTime(playing.secondsToStepEnd.back());
    }
    state.counters["playing_MB"] = peaks.measured();
    state.counters["game_tab_MB"] = peaks.reference();
    state.counters["goal_MB"] = goalMegabytes;
}
BENCHMARK(BM_PeakMemoryWhileAVideoPlays)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
