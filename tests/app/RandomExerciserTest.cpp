#include "app/AppDelegate.h"
#include "app/JOVGuideVC.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/core/Application.h"
#include "platform/testing/EnginePageStandIn.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/RandomExerciser.h"
#include "platform/testing/RecordingPageStandIn.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/UnreliableTransport.h"
#include "platform/ui/ViewController.h"
#include "platform/web/RemoteWebEngineFactory.h"
#include "platform/web/WebEngineHostConnection.h"
#include "server/DemoServer.h"
#include "tests/support/AskInPlace.h"
#include "tests/support/WebEngineProcesses.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <signal.h>

#if defined(__SANITIZE_ADDRESS__)
#define GAMEBOX_EXERCISER_HAS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAMEBOX_EXERCISER_HAS_SANITIZER 1
#endif
#endif
#ifdef GAMEBOX_EXERCISER_HAS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

// The whole app, driven at random against the demo server over a network that answers late, fails
// and drops requests. Each seed is one person's session; a crash, a sanitizer's report or a screen with
// no way on fails it, with the seed and every act up to there, so that the run can be replayed:
//
//   GAMEBOX_EXERCISE_SEEDS=17 GAMEBOX_EXERCISE_STEPS=300 test_app --gtest_filter='Seeds/RandomExerciserTest.*'
//
// `make test` runs a few seeds briefly; `make fuzz` runs many for long (the same variables, set there).
//
// Sessions also run with WebKit in the engine's own process showing the pages, whose pages also
// hang, crash and open long panels. They run in real time and do not replay act for act; `make fuzz`
// runs a few, `make test` none:
//
//   GAMEBOX_EXERCISE_ENGINE_SEEDS=1-4 GAMEBOX_EXERCISE_STEPS=300 test_app --gtest_filter='EngineSeeds/*'

namespace {

platform::net::HttpResponse unanswered(std::string why)
{
    platform::net::HttpResponse response;
    response.error = platform::net::TransportError { platform::net::TransportError::Kind::cannotConnect, std::move(why) };
    return response;
}

const std::filesystem::path sourceFolder = GAMEBOX_SOURCE_DIR;

// A few seeds and steps: enough to visit most screens, cheap enough for every test run.
constexpr std::uint64_t defaultSeedCount = 6;
constexpr int defaultSteps = 160;

long numberFromEnvironment(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && *end == '\0' && value > 0 ? value : fallback;
}

// "N" runs seed N alone; "A-B" the seeds from A to B; by default 1 to `defaultCount`.
std::vector<std::uint64_t> seeds(const char* variable, std::uint64_t defaultCount)
{
    std::uint64_t first = 1;
    std::uint64_t last = defaultCount;
    if (const char* text = std::getenv(variable); text && *text) {
        unsigned long long a = 0;
        unsigned long long b = 0;
        if (std::sscanf(text, "%llu-%llu", &a, &b) == 2 && a <= b) {
            first = a;
            last = b;
        } else if (std::sscanf(text, "%llu", &a) == 1) {
            first = last = a;
        }
    }
    std::vector<std::uint64_t> all;
    for (std::uint64_t seed = first; seed <= last; ++seed)
        all.push_back(seed);
    return all;
}

// The run under way, for the report printed when a sanitizer stops the process.
struct RunUnderWay {
    std::uint64_t seed { 0 };
    const std::vector<std::string>* done { nullptr };
};
RunUnderWay runUnderWay;

#ifdef GAMEBOX_EXERCISER_HAS_SANITIZER
void reportRunAtDeath()
{
    if (!runUnderWay.done)
        return;
    const auto& done = *runUnderWay.done;
    std::fprintf(stderr, "\nThe random exerciser, seed %llu, stopped during act %zu.\nReplay: GAMEBOX_EXERCISE_SEEDS=%llu "
        "GAMEBOX_EXERCISE_STEPS=%zu test_app --gtest_filter='Seeds/RandomExerciserTest.*'\nActs before it:\n",
        static_cast<unsigned long long>(runUnderWay.seed), done.size() + 1, static_cast<unsigned long long>(runUnderWay.seed),
        done.size() + 1);
    for (std::size_t i = 0; i < done.size(); ++i)
        std::fprintf(stderr, "  %zu. %s\n", i + 1, done[i].c_str());
}
#endif

platform::testing::RandomExerciser::Vocabulary vocabulary(const std::string& base)
{
    platform::testing::RandomExerciser::Vocabulary words;
    words.texts = { "wanjia2024", "game1234", "13800138000", "wanjia2024@example.com", "123456", "2468", "剑侠", "王小明",
        "110101199003071234", "100", "0.01", "", "😀🎮 表情", "<b>\"'&", std::string(600, 'a'), "这是一条足够长的评论，写满十个字以上。" };
    words.urls = { "com.gamebox.app://safepay/?resultStatus=9000", "wx0a1b2c3d4e5f6789://pay?errCode=0",
        "weixin://dl/business/?t=abc", "alipays://platformapi/startapp?appId=1&x={\"a\":1}", "tel:10086",
        base + "/h5/recharge", base + "/h5/article/1", "https://example.com/", "mqq://im/chat?uin=800800", "gamebox://nowhere" };
    words.bodies = { "", "800800", 42, nullptr, nlohmann::json::array({ 1, 2 }), { { "url", base + "/mobile/game" } },
        { { "title", "分享" }, { "decri", "好玩" }, { "url", base + "/h5/recharge" }, { "logo", "" } },
        { { "appid", "wx0a1b2c3d4e5f6789" }, { "partnerid", "1" }, { "prepayid", "p" }, { "package", "Sign=WXPay" },
            { "noncestr", "n" }, { "timestamp", "1" }, { "sign", "s" } } };
    return words;
}

// The engine that shows the session's pages.
enum class PageEngine { recording, webkit };

class RandomExerciserTest : public ::testing::TestWithParam<std::uint64_t> {
protected:
    void exercise(PageEngine engine);

    std::string report(std::uint64_t seed, const std::vector<std::string>& done, const std::string& finding)
    {
        std::string text = "The random exerciser, seed " + std::to_string(seed) + ", after " + std::to_string(done.size())
            + " acts: " + finding + "\nReplay: GAMEBOX_EXERCISE_SEEDS=" + std::to_string(seed)
            + " GAMEBOX_EXERCISE_STEPS=" + std::to_string(done.size()) + " test_app --gtest_filter='Seeds/RandomExerciserTest.*'\nActs:\n";
        for (std::size_t i = 0; i < done.size(); ++i)
            text += "  " + std::to_string(i + 1) + ". " + done[i] + "\n";
        return text;
    }
};

// A page that leaves the engine unanswered this long is taken for stopped: short, so that a hang
// ends within a few acts.
constexpr double engineUnresponsiveSeconds = 4;

class RandomExerciserOnTheEngineTest : public RandomExerciserTest { };

} // namespace

void RandomExerciserTest::exercise(PageEngine engine)
{
    const std::uint64_t seed = GetParam();
    const long steps = numberFromEnvironment("GAMEBOX_EXERCISE_STEPS", defaultSteps);

    platform::testing::TestEnvironment env(sourceFolder / "resources");
    // The operator's server outlives the loopback server's thread, which may still answer a page.
    demo::DemoServer operatorServer(sourceFolder / "server" / "fixtures", demo::DemoServerOptions { .fixedCodes = true });
    platform::testing::LoopbackServer server([&operatorServer](httplib::Server& http) { operatorServer.attach(http); });
    const std::string base = server.baseURL();
    env.setBundleSettings({ { "VAROBASEURL", base } });

    // Only the demo server is there; every other host is out of reach, for requests and pages alike.
    const auto reachable = [base](const std::string& url) { return url.starts_with(base + "/"); };
    auto client = std::make_shared<httplib::Client>("127.0.0.1", server.port());
    auto transport = std::make_shared<platform::testing::UnreliableTransport>(
        env.environment().runLoop,
        [client, base, reachable](const platform::net::HttpRequest& request) {
            if (!reachable(request.url))
                return unanswered("offline");
            return askInPlace(*client, request, request.url.substr(base.size()));
        },
        seed * 7919, platform::testing::UnreliableTransport::Odds {});
    env.environment().transport = transport;

    // A third of the sessions meet the first-run guide; the others start where a second launch does.
    if (seed % 3 != 0)
        JOVGuideVC::canShowNewFeature();
    // Half the sessions start logged in, so that the screens behind the login are visited too.
    if (seed % 2 == 0) {
        const std::string token = operatorServer.issueToken("10001");
        JOVLoginInfoTools::saveUserLoginInfo({ { "user_id", "10001" }, { "token", token }, { "account", "wanjia2024" } });
        JOVLoginInfoTools::saveUserInfomationToken({ { "token", token } });
    }

    std::unique_ptr<platform::testing::PageStandIn> pages;
    std::optional<platform::testing::TemporaryFolder> websiteData;
    if (engine == PageEngine::webkit) {
        using platform::web::RemoteWebEngineFactory;
        websiteData.emplace("gamebox-exerciser-webkit");
        auto engines = std::make_shared<RemoteWebEngineFactory>(
            [folder = websiteData->path()](std::string& error) {
                return platform::web::WebEngineHostConnection::launch(PLATFORM_WEB_ENGINE_HOST_PATH,
                    RemoteWebEngineFactory::hostArguments(folder / "data", folder / "cache", engineUnresponsiveSeconds), error);
            },
            engineUnresponsiveSeconds);
        env.environment().webEngines = engines;
        pages = std::make_unique<platform::testing::EnginePageStandIn>(env.runLoop(), [weak = std::weak_ptr(engines)] {
            const auto factory = weak.lock();
            const auto& connection = factory ? factory->connection() : nullptr;
            for (const pid_t process : webProcessesOf(connection && connection->isOpen() ? connection->process() : -1))
                ::kill(process, SIGKILL);
        });
    } else {
        pages = std::make_unique<platform::testing::RecordingPageStandIn>(reachable);
    }

    auto delegate = std::make_shared<AppDelegate>();
    platform::core::Application::current().setDelegate(delegate);
    ASSERT_TRUE(delegate->didFinishLaunching({}));

    platform::testing::RandomExerciser exerciser(env.runLoop(), seed, vocabulary(base), std::move(pages));
    std::vector<std::string> done;
    runUnderWay = { seed, &done };
#ifdef GAMEBOX_EXERCISER_HAS_SANITIZER
    __sanitizer_set_death_callback(reportRunAtDeath);
#endif
    // GAMEBOX_EXERCISE_VERBOSE=1 prints each act and the screen it left the app on.
    const bool verbose = numberFromEnvironment("GAMEBOX_EXERCISE_VERBOSE", 0) > 0;
    for (long step = 0; step < steps; ++step) {
        try {
            done.push_back(exerciser.step());
            if (verbose) {
                const auto* top = exerciser.driver().topScreen();
                std::printf("%ld. %s  -> %s\n", step + 1, done.back().c_str(), top ? top->className().c_str() : "-");
            }
        } catch (const std::exception& error) {
            runUnderWay = {};
            FAIL() << report(seed, done, std::string("an exception went up to the run loop: ") + error.what());
        }
        if (const auto stuck = exerciser.strandedAfterWaiting()) {
            runUnderWay = {};
            FAIL() << report(seed, done, *stuck) << "Window:\n" << exerciser.driver().outline();
        }
    }
    runUnderWay = {};
    // What the app started (an animation, a late answer) ends before the process does, as it would
    // on a phone whose run loop goes on: an animation cut off here would hold its views for good.
    env.advance(60);
    // The engine's process ends with the session: the next one starts its own.
    env.environment().webEngines.reset();
}

TEST_P(RandomExerciserTest, NothingAPersonDoesCrashesTheAppOrLeavesItWithNoWayOn)
{
    exercise(PageEngine::recording);
}

TEST_P(RandomExerciserOnTheEngineTest, NothingAPersonDoesNorWhatBefallsItsPagesLeavesTheAppWithNoWayOn)
{
    exercise(PageEngine::webkit);
}

namespace {

std::string seedName(const ::testing::TestParamInfo<std::uint64_t>& run)
{
    return "seed" + std::to_string(run.param);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Seeds, RandomExerciserTest, ::testing::ValuesIn(seeds("GAMEBOX_EXERCISE_SEEDS", defaultSeedCount)), seedName);
// None unless asked for.
INSTANTIATE_TEST_SUITE_P(EngineSeeds, RandomExerciserOnTheEngineTest, ::testing::ValuesIn(seeds("GAMEBOX_EXERCISE_ENGINE_SEEDS", 0)),
    seedName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RandomExerciserOnTheEngineTest);
