/*
 * Checks that the video platform and the web engine are brought in on demand, and what an app gets
 * when they are absent. The proof of loading is this process's own memory map, so the code depends
 * on Linux's /proc. The web tests put a factory into env.environment() for the web views to draw
 * on, and drop the views before the factory. Work done in the background is awaited by turning the
 * loop with env.runUntil.
 */
#include "platform/sdk/ModuleVideoPlayerFactory.h"
#include "platform/testing/CapturedLog.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/View.h"
#include "platform/web/RemoteWebEngineFactory.h"
#include "platform/web/WebView.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using platform::sdk::ModuleVideoPlayerFactory;
using platform::sdk::VideoPlayEvent;
using platform::sdk::VideoPlayer;
using platform::testing::EnvironmentTest;
using platform::web::RemoteWebEngineFactory;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Whether a library whose file name starts with `name` is mapped into this process.
bool libraryIsMapped(const std::string& name)
{
    // Files under /proc report no useful size, so the map is read to its end character by
    // character.
    std::ifstream maps("/proc/self/maps");
    const std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    // The slash ties the match to the start of a file name: "libgstreamer-1.0" finds
    // ".../libgstreamer-1.0.so.0" but not a library that merely contains the name.
    return all.find("/" + name) != std::string::npos;
}

// Keeps every event code in order of arrival, repeats included, so a runUntil condition can ask
// about a past event as often as it likes.
class PlayEvents : public platform::sdk::VideoPlayerListener {
public:
    std::vector<int> codes;
    void onPlayEvent(VideoPlayer&, int event, const nlohmann::json&) override { codes.push_back(event); }
    bool saw(int code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
};

using EngineModulesTest = EnvironmentTest;

// A library once mapped stays for the process: each test checks only its own engine's library, so
// they hold in any order.
TEST_F(EngineModulesTest, TheVideoPlatformIsMappedOnlyOnceAskedToPrepareAndItsFirstPlayerThenPlays)
{
    auto videos = std::make_shared<ModuleVideoPlayerFactory>(PLATFORM_VIDEO_MODULE_PATH);
    videos->setLogLevel(platform::sdk::VideoLogLevel::error);
    // Neither making the factory nor setting its log level may load the library.
    EXPECT_FALSE(videos->isLoaded());
    EXPECT_FALSE(libraryIsMapped("libgstreamer-1.0"));

    // Mapped and started on a thread of its own; the first player takes what it made.
    videos->prepare();
    // Polled, because prepare() leaves the mapping to another thread and may return before it is
    // done.
    EXPECT_TRUE(env.runUntil([] { return libraryIsMapped("libgstreamer-1.0"); }, 15));
    auto player = videos->makePlayer();
    EXPECT_TRUE(videos->isLoaded());
    EXPECT_TRUE(libraryIsMapped("libgstreamer-1.0"));
    auto events = std::make_shared<PlayEvents>();
    player->setListener(events);
    const auto clip = std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures" / "videos" / "clip-1.webm";
    // 0 means only that the start was accepted; that the clip really plays is shown by the
    // playBegin event awaited next.
    ASSERT_EQ(player->startPlay("file://" + clip.string()), 0);
    EXPECT_TRUE(env.runUntil([&] { return events->saw(VideoPlayEvent::playBegin); }, 15));
    player->stopPlay();
}

TEST_F(EngineModulesTest, TheWebEngineRunsInAProcessOfItsOwnAndAPageOpenedBeforeItsStartFinishedShows)
{
    auto engines = RemoteWebEngineFactory::runningProgram(PLATFORM_WEB_ENGINE_HOST_PATH);
    env.environment().webEngines = engines;

    // Started in the background; the first web view, made at once, waits for it to answer.
    engines->prepare();
    // Made without waiting for prepare(), so the load below may be asked for while the engine is
    // still starting; it has to be accepted and carried out later.
    auto page = platform::ui::View::make<platform::web::WebView>(platform::ui::Rect { 0, 0, 375, 600 });
    ASSERT_TRUE(page->loadHTMLString("<html><head><title>Shown</title></head><body>shown</body></html>", "http://127.0.0.1:9/"));
    // Both conditions are needed: a title may be known before the load has ended.
    EXPECT_TRUE(env.runUntil([&] { return page->title() == "Shown" && !page->isLoading(); }, 30));
    EXPECT_FALSE(libraryIsMapped("libwebkit2gtk")) << "the engine's libraries stay in its own process";
    page.reset();
    env.environment().webEngines.reset();
}

// Two views and two players are made without their engines, yet each missing engine is reported by
// one line, not one for each object.
TEST_F(EngineModulesTest, WithoutTheEnginesWebViewsRecordAndPlayersRefuseAndOneLineSaysWhy)
{
    // In place before the factories are, so that it catches what they log.
    platform::testing::CapturedLog log;
    const auto missing = env.folder() / "absent.so";
    env.environment().webEngines = RemoteWebEngineFactory::runningProgram(env.folder() / "absent-web-engine");
    auto first = platform::ui::View::make<platform::web::WebView>(platform::ui::Rect { 0, 0, 375, 600 });
    auto second = platform::ui::View::make<platform::web::WebView>(platform::ui::Rect { 0, 0, 375, 600 });
    EXPECT_TRUE(first->recordingEngine() && second->recordingEngine());

    ModuleVideoPlayerFactory videos(missing);
    // A player is made even without the library; the refusal comes as a result other than 0 from
    // startPlay.
    EXPECT_NE(videos.makePlayer()->startPlay("http://127.0.0.1:9/clip.webm"), 0);
    EXPECT_NE(videos.makePlayer()->startPlay("http://127.0.0.1:9/clip.webm"), 0);
    EXPECT_FALSE(videos.isLoaded());

    const auto lines = log.lines();
    // Matches exactly two lines in the order the engines were first needed, web before video. It
    // is asserted because both lines are indexed next.
    ASSERT_THAT(lines, ElementsAre(HasSubstr("web pages are not shown"), HasSubstr("videos do not play")));
    EXPECT_THAT(lines[0], HasSubstr("absent-web-engine"));
    EXPECT_THAT(lines[1], HasSubstr("absent.so"));
    first.reset();
    second.reset();
    env.environment().webEngines.reset();
}

} // namespace
