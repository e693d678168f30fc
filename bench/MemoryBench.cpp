#include "support/AppRun.h"
#include "support/DemoServerProcess.h"
#include "support/PairedFigures.h"
#include "support/ProcessTreeMemory.h"

#include <benchmark/benchmark.h>

namespace {

// A first launch as a new user meets it: the guide, the launch advert, then the tab bar, whose first
// tab is given a second to settle.
constexpr char toTheTabBar[] = R"(wait 1
swipe left
swipe left
tap 立即体验
expect 跳过
expect 搜索你想要的游戏
wait 1
)";

constexpr double goalMegabytes = 60;

} // namespace

// The most memory the app's process holds on the way to the tab bar, against what it holds once its
// first frame (the splash) is drawn.
static void BM_PeakMemoryAtTheTabBar(benchmark::State& state)
{
    const DemoServerProcess server;
    PairedFigures peaks;
    for (auto _ : state) {
        const auto tabBar = AppRun::alongTour(toTheTabBar, server.baseURL());
        const auto splash = AppRun::alongTour("draw\n", server.baseURL());
        if (!tabBar.passed || !splash.passed) {
            state.SkipWithError("a tour failed");
            return;
        }
        peaks.add(megabytes(tabBar.peakResidentKilobytes), megabytes(splash.peakResidentKilobytes));
        state.SetIterationTime(tabBar.secondsToStepEnd.back());
    }
    state.counters["tab_bar_MB"] = peaks.measured();
    state.counters["splash_MB"] = peaks.reference();
    state.counters["goal_MB"] = goalMegabytes;
}
BENCHMARK(BM_PeakMemoryAtTheTabBar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
