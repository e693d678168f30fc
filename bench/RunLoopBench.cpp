#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"

#include <benchmark/benchmark.h>

using namespace platform::core;

// A screen's worth of next-turn posts and delayed calls through one turn of the loop.
static void BM_PostAndPump(benchmark::State& state)
{
    RunLoop loop(std::make_shared<ManualClock>());
    int ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            loop.post([&ran] { ++ran; });
        loop.pump();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PostAndPump)->Arg(16)->Arg(1024);

// A minute of one-second countdown ticks on virtual time.
static void BM_CountdownMinute(benchmark::State& state)
{
    for (auto _ : state) {
        auto loop = std::make_shared<RunLoop>(std::make_shared<ManualClock>());
        int ticks = 0;
        Timer timer(loop, 1.0, Timer::Repeats::yes, [&ticks] { ++ticks; });
        loop->advance(60);
        benchmark::DoNotOptimize(ticks);
    }
}
BENCHMARK(BM_CountdownMinute);
