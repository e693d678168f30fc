#include "platform/graphics/TextLayout.h"

#include <benchmark/benchmark.h>

using namespace platform::graphics;

// Screens measure labels while laying out every cell, so a short label must be cheap.
static void BM_MeasureShortChineseLabel(benchmark::State& state)
{
    const auto font = Font::named("PingFang-SC-Medium", 14);
    TextLayout::Options options;
    options.maxSize = { 120, 0 };
    options.numberOfLines = 1;
    options.lineBreakMode = LineBreakMode::truncateTail;
    for (auto _ : state)
        benchmark::DoNotOptimize(TextLayout::measure("热门礼包", font, options));
}
BENCHMARK(BM_MeasureShortChineseLabel);

static void BM_MeasureWrappedParagraph(benchmark::State& state)
{
    const auto font = Font::system(13);
    TextLayout::Options options;
    options.maxSize = { 300, 0 };
    options.numberOfLines = 2;
    options.lineBreakMode = LineBreakMode::truncateTail;
    const std::string text = "欢迎来到游戏盒子，这里有最新最热门的手机游戏，每天都有新的礼包等你来领取，快来看看吧！";
    for (auto _ : state)
        benchmark::DoNotOptimize(TextLayout::measure(text, font, options));
}
BENCHMARK(BM_MeasureWrappedParagraph);

