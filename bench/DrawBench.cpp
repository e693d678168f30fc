#include "support/DemoServerProcess.h"
#include "support/PairedFigures.h"
#include "support/SecondsOf.h"

#include "app/JOVTabBarViewController.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/net/CurlTransport.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>


using namespace platform::graphics;

namespace {

constexpr double deviceScale = 3;
// A full frame within a quarter of a 60 Hz frame's time leaves the rest to the app's own work.
constexpr double goalMilliseconds = 4;

} // namespace

// A full frame of the game tab at 3x, as the app shows it on a first launch against the demo server,
// against the least a frame costs: one full-screen picture drawn into a fresh frame.
static void BM_FullScreenOfTheGameTab(benchmark::State& state)
{
    const DemoServerProcess server;
    platform::testing::TestEnvironment env(GAMEBOX_RESOURCES_DIR);
    env.environment().transport = std::make_shared<platform::net::CurlTransport>(env.environment().runLoop);
    env.setBundleSettings({ { "VAROBASEURL", server.baseURL() } });
    platform::testing::UiDriver ui(env);
    auto& window = ui.boot(std::make_shared<JOVTabBarViewController>());
    // The tab's first requests come back and fill it.
    env.runLoop().runUntil([] { return false; }, 1.0);
    window.layoutPass();

    const auto picture = Image::named("LaunchImage");
    const Rect screen = window.bounds();
    // Frame after frame into one kept buffer, as the screen's window draws them.
    platform::ui::Renderer renderer;
    PairedFigures seconds;
    for (auto _ : state) {
        const double frame = secondsOf([&] { benchmark::DoNotOptimize(renderer.drawFrame(window, deviceScale).surface()); });
        const double least = secondsOf([&] {
            Bitmap bitmap(screen.size, deviceScale);
            Canvas(bitmap).drawImage(*picture, screen, ContentMode::scaleToFill);
            benchmark::DoNotOptimize(bitmap.surface());
        });
        seconds.add(frame, least);
        state.SetIterationTime(frame);
    }
    state.counters["frame_ms"] = seconds.measured() * 1e3;
    state.counters["one_picture_ms"] = seconds.reference() * 1e3;
    state.counters["x_picture"] = seconds.ratio();
    state.counters["goal_ms"] = goalMilliseconds;
}
BENCHMARK(BM_FullScreenOfTheGameTab)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
