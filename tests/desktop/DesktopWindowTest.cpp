#include "platform/core/FileIO.h"
#include "platform/host/DesktopWindow.h"
#include "platform/host/VirtualDisplay.h"
#include "platform/host/WindowDriver.h"
#include "platform/testing/ChildProcess.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/desktop/ProcessCopy.h"

#include <gtest/gtest.h>

#include <memory>
#include <cstdlib>
#include <poll.h>
#include <regex>
#include <stdlib.h>
#include <unistd.h>

using platform::host::DesktopWindow;
using platform::host::VirtualDisplay;
using platform::testing::ChildProcess;
using platform::graphics::Size;

namespace {

// SDL in this process opens its windows on `display`, drawn by its own software renderer.
void drawOn(const std::string& display)
{
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
}

// The app's own binary in a fresh data folder against a server address that answers nothing, so the
// first screens stay as they are.
class DesktopWindowTest : public platform::testing::EnvironmentTest {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        display = VirtualDisplay::start(error);
    }
    static void TearDownTestSuite() { display.reset(); }

    struct Run {
        int status { -1 };
        std::string output;
    };

    // The app on the test's display, along `tour` unless it is empty.
    Run runApp(const std::string& tour, std::vector<std::string> options = {},
        ChildProcess::EnvironmentChanges environment = {})
    {
        std::vector<std::string> arguments { "--base-url", "http://127.0.0.1:1", "--data", (env.folder() / "app-data").string(),
            "--shots", shots().string() };
        if (!tour.empty()) {
            const auto tourFile = env.folder() / "tour.txt";
            EXPECT_TRUE(platform::core::FileIO::writeAtomically(tourFile, tour));
            arguments.insert(arguments.end(), { "--tour", tourFile.string() });
        }
        arguments.insert(arguments.end(), options.begin(), options.end());
        // A virtual display has no graphics card: SDL's own software drawing spares loading a GL emulation.
        environment.insert({ { "DISPLAY", display->name() }, { "WAYLAND_DISPLAY", std::nullopt }, { "SDL_VIDEODRIVER", "x11" },
            { "SDL_RENDER_DRIVER", "software" }, { "SDL_FRAMEBUFFER_ACCELERATION", "0" } });
        ChildProcess app(GAMEBOX_BINARY, arguments, environment);
        Run run;
        run.status = app.waitForExit(90);
        run.output = app.standardOutput() + app.standardError();
        return run;
    }

    std::filesystem::path shots() const { return env.folder() / "shots"; }

    static std::optional<int> framesDrawn(const std::string& output)
    {
        std::smatch match;
        if (!std::regex_search(output, match, std::regex("(^|\n)drew ([0-9]+) frames\n")))
            return std::nullopt;
        return std::stoi(match[2]);
    }

    static bool isPng(const std::filesystem::path& path)
    {
        const auto bytes = platform::core::FileIO::read(path);
        return bytes && bytes->size() > 8 && bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
    }

    void SetUp() override { ASSERT_TRUE(display) << "no X server: Xvfb is missing (scripts/install-deps.sh installs it)"; }

    static inline std::unique_ptr<VirtualDisplay> display;
};

} // namespace

TEST(DesktopWindowScale, TheLargestTwentiethUpToTheScaleWantedWhoseWindowFitsTheRoomOfTheDisplay)
{
    struct Case {
        const char* name;
        Size room;
        double most;
        double scale;
    };
    const Size phone { 375, 812 };
    const Case cases[] = {
        { "a 1920 x 1080 display under a panel and a title bar", { 1920, 1010 }, 3, 1.2 },
        { "a 1280 x 1024 display", { 1280, 994 }, 3, 1.2 },
        { "room for one and a half, the smallest text at 12 pixels", { 2560, 1250 }, 3, 1.5 },
        { "a 2560 x 1440 display", { 2560, 1400 }, 3, 1.7 },
        { "a tall display", { 3840, 2100 }, 3, 2.55 },
        { "room for more than wanted", { 5120, 2800 }, 2, 2 },
        { "exactly twice the screen", { 750, 1624 }, 3, 2 },
        { "a display in portrait, narrow but tall", { 1130, 2500 }, 3, 3 },
        { "too narrow for the larger steps", { 760, 2500 }, 3, 2 },
        { "too short even for one pixel a point", { 1366, 700 }, 3, 0.85 },
        { "too small even for a twentieth", { 10, 30 }, 3, 10.0 / 375 },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        EXPECT_DOUBLE_EQ(DesktopWindow::fittingScale(phone, item.most, item.room), item.scale);
    }
}

TEST_F(DesktopWindowTest, TheAppDrawsItsWindowOnADisplayAndATourRunsInIt)
{
    const auto run = runApp("wait 2\nshot desktop\n", { "--verbose" });
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("tour passed"), std::string::npos) << run.output;
    const auto frames = framesDrawn(run.output);
    ASSERT_TRUE(frames) << run.output;
    EXPECT_GT(*frames, 0);
    EXPECT_TRUE(isPng(shots() / "desktop.png"));
}

TEST_F(DesktopWindowTest, HeadlessTheAppOpensNoWindowEvenWithADisplay)
{
    const auto run = runApp("wait 1\nshot headless\n", { "--headless", "--verbose" });
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("tour passed"), std::string::npos) << run.output;
    EXPECT_FALSE(framesDrawn(run.output)) << run.output;
    EXPECT_TRUE(isPng(shots() / "headless.png"));
}

TEST_F(DesktopWindowTest, TheWindowComesOnTheDesktopWithTheAppsFirstFrameAndNeverEmptyBefore)
{
    // The desktop's libraries, loaded and unloaded by SDL, keep memory where the leak checker cannot
    // name them: the window lives in a copy of this process, which reports by its exit status and
    // leaves without the leak check. The copy starts afresh rather than forked from this process, whose
    // worker threads may hold the allocator's lock at the fork and leave the copy waiting for it forever.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            drawOn(display->name());
            auto& runLoop = *env.environment().runLoop;
            platform::host::WindowDriver driver(runLoop);
            std::string error;
            auto desktop = DesktopWindow::open(runLoop, driver, "gamebox-test", std::nullopt, error);
            if (!desktop)
                endProcessCopy(env, 2);
            // The app has no window yet: the desktop shows nothing at all, not even a black frame.
            desktop->runFor(0.2);
            if (desktop->isShown() || desktop->framesPresented() != 0)
                endProcessCopy(env, 3);
            auto window = platform::ui::Window::make();
            window->setRootViewController(std::make_shared<platform::ui::ViewController>());
            window->makeKeyAndVisible();
            // It comes with the app's first frame.
            if (!desktop->runUntil([&] { return desktop->isShown(); }, 10) || desktop->framesPresented() < 1)
                endProcessCopy(env, 4);
            endProcessCopy(env, 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DesktopWindowTest, ADisplayThatCannotBeOpenedIsNamedAndEndsTheAppAtOnce)
{
    // A display number that no X server serves; nothing chooses SDL's driver, as for a person.
    int number = 900;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) || std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
        ++number;
    const std::string unserved = ":" + std::to_string(number);
    // Without a tour the app would wait for ever in a window nobody sees.
    const auto run = runApp("", {}, { { "DISPLAY", unserved }, { "SDL_VIDEODRIVER", std::nullopt }, { "XDG_RUNTIME_DIR", std::nullopt } });
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("gamebox: cannot open a window on the X display " + unserved + " ("), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--headless runs the app without a window"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("XDG_RUNTIME_DIR"), std::string::npos) << run.output;

    // Asked to, it runs headless all the same.
    const auto headless = runApp("wait 1\n", { "--headless" }, { { "DISPLAY", unserved }, { "SDL_VIDEODRIVER", std::nullopt } });
    EXPECT_EQ(headless.status, 0) << headless.output;
}

TEST_F(DesktopWindowTest, AScaleThatDoesNotFitTheDisplayIsSaidAndTheWindowKeptInsideIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A small display of its own, 640 x 480 pixels: the phone at three pixels a point is
            // 1125 x 2436.
            std::string error;
            auto small = VirtualDisplay::launch(error, VirtualDisplay::Use::desktop, { 640, 480 });
            if (!small || !small->finishStart(error))
                endProcessCopy(env, 2);
            drawOn(small->name());
            auto& runLoop = *env.environment().runLoop;
            platform::host::WindowDriver driver(runLoop);
            auto desktop = DesktopWindow::open(runLoop, driver, "gamebox-test", 3, error);
            if (!desktop)
                endProcessCopy(env, 3);
            auto window = platform::ui::Window::make();
            window->setRootViewController(std::make_shared<platform::ui::ViewController>());
            window->makeKeyAndVisible();
            if (!desktop->runUntil([&] { return desktop->isShown(); }, 10))
                endProcessCopy(env, 4);
            // The largest twentieth whose window fits: 480 / 812 pixels a point, 0.55.
            const auto corner = desktop->desktopPointOf({ 375, 812 });
            const auto origin = desktop->desktopPointOf({ 0, 0 });
            if (desktop->scale() != 0.55 || origin.x < 0 || origin.y < 0 || corner.x > 640 || corner.y > 480)
                endProcessCopy(env, 5);
            endProcessCopy(env, 0);
        },
        ::testing::ExitedWithCode(0), "at --scale 3 the window does not fit the display \\(640 x 480 pixels free\\); it takes 0.55 pixels a point");
}
