#include "support/AppRun.h"
#include "support/DemoServerProcess.h"
#include "support/PairedFigures.h"

#include <benchmark/benchmark.h>

// From starting the app's program to its first frame drawn: the splash of a first launch, against
// the demo server. The reference is the same program started only to print its usage: what loading
// it costs before any of the app runs.
static void BM_ExecToTheSplashsFirstFrame(benchmark::State& state)
{
    const DemoServerProcess server;
    PairedFigures seconds;
    for (auto _ : state) {
        const auto run = AppRun::alongTour("draw\n", server.baseURL());
        if (!run.passed || run.secondsToStepEnd.empty()) {
            state.SkipWithError("the app did not draw its first frame");
            return;
        }
        seconds.add(run.secondsToStepEnd.front(), AppRun::secondsToFirstLine({ "--help" }));
        state.SetIterationTime(run.secondsToStepEnd.front());
    }
    state.counters["first_frame_ms"] = seconds.measured() * 1e3;
    state.counters["bare_start_ms"] = seconds.reference() * 1e3;
    state.counters["x_bare_start"] = seconds.ratio();
    state.counters["goal_x"] = 2;
}
BENCHMARK(BM_ExecToTheSplashsFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);
