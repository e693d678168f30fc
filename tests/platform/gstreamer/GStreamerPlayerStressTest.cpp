#include "platform/gstreamer/GStreamerPipeline.h"
#include "platform/gstreamer/GStreamerVideoPlayer.h"
#include "platform/gstreamer/GStreamerVideoPlayerFactory.h"
#include "platform/testing/CapturedLog.h"
#include "platform/testing/SeededRandom.h"
#include "platform/testing/TestEnvironment.h"
#include "tests/support/VariedClips.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using platform::sdk::VideoPlayEvent;
using platform::sdk::VideoPlayer;

namespace {

// Aborts the test program, loudly, when the main thread stays inside one call to a player for longer
// than anyone would wait: a player that blocks on GStreamer's threads would otherwise hang the test
// until its time-out, and say nothing of where.
class CallWatchdog {
public:
    static constexpr auto limit = std::chrono::seconds(30);

    CallWatchdog()
        : m_thread([this] { watch(); })
    {
    }
    ~CallWatchdog()
    {
        {
            const std::lock_guard hold(m_lock);
            m_over = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // Runs `call`, named `what`, under watch.
    template<typename Call>
    auto run(const std::string& what, Call&& call)
    {
        {
            const std::lock_guard hold(m_lock);
            m_inside = what;
            m_since = std::chrono::steady_clock::now();
        }
        struct Leave {
            CallWatchdog& dog;
            ~Leave()
            {
                const std::lock_guard hold(dog.m_lock);
                dog.m_inside.clear();
            }
        } leave { *this };
        return call();
    }

private:
    void watch()
    {
        std::unique_lock hold(m_lock);
        while (!m_over) {
            m_wake.wait_for(hold, std::chrono::seconds(1));
            if (!m_inside.empty() && std::chrono::steady_clock::now() - m_since > limit) {
                std::fprintf(stderr, "the main thread has been inside %s for %lld s: a player call blocks\n", m_inside.c_str(),
                    static_cast<long long>(limit.count()));
                std::abort();
            }
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::string m_inside;
    std::chrono::steady_clock::time_point m_since;
    bool m_over { false };
    std::thread m_thread;
};

// One player under stress and what it must never do: tell anything while it has no stream, tell
// anything of a start before its wait for data, tell anything after a failure, or call its listener
// on another thread than the main one.
class Driven final : public platform::sdk::VideoPlayerListener {
public:
    Driven(platform::gstreamer::GStreamerVideoPlayerFactory& factory, platform::testing::SeededRandom& random, std::thread::id mainThread)
        : m_random(random)
        , m_mainThread(mainThread)
        , player(factory.makePlayer())
    {
    }

    void onPlayEvent(VideoPlayer& sender, int event, const nlohmann::json&) override
    {
        ++heard;
        if (std::this_thread::get_id() != m_mainThread)
            fault("an event came on another thread than the main one");
        if (&sender != player.get())
            fault("an event came from another player");
        if (!streaming)
            fault("event " + std::to_string(event) + " came while the player had no stream");
        else if (failed)
            fault("event " + std::to_string(event) + " came after the stream failed");
        else if (!toldLoading && event != VideoPlayEvent::loading)
            fault("event " + std::to_string(event) + " came before the wait for data was told");
        toldLoading = true;
        if (event == VideoPlayEvent::connectionFailed)
            failed = true;
        if (event == VideoPlayEvent::playBegin)
            ++begins;
        // The feed plays a video again after its end, most of the time at once.
        if (event == VideoPlayEvent::playEnd) {
            ++ends;
            if (m_random.below(4) != 0)
                player->resume();
        }
    }

    void started(bool taken)
    {
        streaming = taken;
        failed = false;
        toldLoading = false;
    }
    void stopped()
    {
        streaming = false;
        failed = false;
    }
    void fault(const std::string& what)
    {
        if (faults.size() < 20)
            faults.push_back(what);
    }

    std::vector<std::string> faults;
    int heard { 0 };
    int begins { 0 };
    int ends { 0 };
    bool streaming { false };
    bool failed { false };
    bool toldLoading { false };

private:
    platform::testing::SeededRandom& m_random;
    std::thread::id m_mainThread;

public:
    std::shared_ptr<VideoPlayer> player;
};

// Several players driven alone by a seeded stream of random operations, each a few tens of
// milliseconds after the last, over clips that loop, fail (missing, cut short, scrambled), are
// large, or come from a server without byte ranges (with their length or without) or from one that
// drips them out: every stream is started, paused, resumed, looped and left at any moment of its
// life, while it opens, while it reads, while it seeks. GStreamer's warnings and criticals fail the
// test, as every test's do; every pipeline must have stopped and gone at the end.
//
// GAMEBOX_PLAYER_STRESS_SEED and GAMEBOX_PLAYER_STRESS_STEPS choose another seed and length.
class GStreamerPlayerStressTest : public platform::testing::EnvironmentTest {
protected:
    // Each wait is bounded, generously: the machine may be busy with other builds.
    static constexpr double patience = 60;

    ~GStreamerPlayerStressTest() override
    {
        // The streams end before the servers of their clips do, and before the test's check of
        // GStreamer's warnings.
        drivenPlayers.clear();
        EXPECT_TRUE(platform::gstreamer::GStreamerPipeline::waitUntilAllEnded(patience))
            << platform::gstreamer::GStreamerPipeline::running() << " pipelines did not stop";
    }

    static unsigned environmentNumber(const char* name, unsigned fallback)
    {
        const char* text = std::getenv(name);
        return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
    }

    std::string anyClip(platform::testing::SeededRandom& random) const
    {
        static const char* const names[] = { "short.webm", "clip-1.webm", "clip-4.webm", "large.webm", "cut.webm", "scrambled.webm",
            "missing.webm" };
        static const VariedClips::Server servers[] = { VariedClips::Server::ranged, VariedClips::Server::rangeless,
            VariedClips::Server::chunked, VariedClips::Server::dripping };
        return clips.url(servers[random.below(std::size(servers))], names[random.below(std::size(names))]);
    }

    VariedClips clips;
    platform::gstreamer::GStreamerVideoPlayerFactory factory;
    std::vector<std::shared_ptr<Driven>> drivenPlayers;
};

TEST_F(GStreamerPlayerStressTest, RandomOperationsOverEveryKindOfClipNeverCrashBlockOrLeaveAStreamRunning)
{
    ASSERT_TRUE(factory.isAvailable());
    const unsigned seed = environmentNumber("GAMEBOX_PLAYER_STRESS_SEED", 70);
    const unsigned steps = environmentNumber("GAMEBOX_PLAYER_STRESS_STEPS", 600);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(steps) + " steps");
    platform::testing::SeededRandom random(seed);
    // Failures of the broken clips are expected; they are logged, not printed.
    platform::testing::CapturedLog failures;
    CallWatchdog watchdog;
    const auto mainThread = std::this_thread::get_id();
    // Two players are swiped through, one at a time mostly; the last one is left alone most of the
    // time, so that its short clip plays to its end and loops (from a server without byte ranges too),
    // and is only now and then paused, resumed or given another clip.
    constexpr std::size_t playerCount = 3;
    constexpr std::size_t looper = playerCount - 1;
    for (std::size_t made = 0; made < playerCount; ++made) {
        drivenPlayers.push_back(std::make_shared<Driven>(factory, random, mainThread));
        drivenPlayers.back()->player->setListener(drivenPlayers.back());
    }
    const auto startClip = [&](Driven& driven, const std::string& url) {
        const bool taken = watchdog.run("startPlay", [&] { return driven.player->startPlay(url); }) == 0;
        driven.started(taken);
        // A start paused within its turn, as the feed holds its first video.
        if (random.below(5) == 0)
            watchdog.run("pause", [&] { driven.player->pause(); });
    };
    const auto pause = [&](Driven& driven) {
        watchdog.run("pause", [&] { driven.player->pause(); });
        if (driven.player->isPlaying())
            driven.fault("a paused player says it plays");
    };

    const auto anyShortClip = [&] {
        return clips.url(random.below(3) ? VariedClips::Server::rangeless : VariedClips::Server::ranged, "short.webm");
    };
    startClip(*drivenPlayers[looper], anyShortClip());
    int started = 1;
    for (unsigned step = 0; step < steps; ++step) {
        const std::size_t which = random.below(50) == 0 ? looper : random.below(looper);
        auto& driven = drivenPlayers[which];
        auto& player = *driven->player;
        const unsigned choice = random.below(100);
        if (which == looper) {
            if (choice < 20) {
                pause(*driven);
            } else if (choice < 85) {
                watchdog.run("resume", [&] { player.resume(); });
            } else {
                startClip(*driven, anyShortClip());
                ++started;
            }
        } else if (choice < 25) {
            startClip(*driven, anyClip(random));
            ++started;
        } else if (choice < 35) {
            // A start of the video readied (or of another one) follows a preparation now and then.
            const auto url = anyClip(random);
            auto& readied = dynamic_cast<platform::gstreamer::GStreamerVideoPlayer&>(player);
            watchdog.run("prepare", [&] { readied.prepare(url); });
            if (random.below(2) == 0) {
                env.runLoop().runUntil([] { return false; }, 0.001 * static_cast<double>(random.below(60)));
                startClip(*driven, random.below(4) ? url : anyClip(random));
                ++started;
            }
        } else if (choice < 52) {
            pause(*driven);
        } else if (choice < 75) {
            watchdog.run("resume", [&] { player.resume(); });
        } else if (choice < 90) {
            watchdog.run("stopPlay", [&] { player.stopPlay(); });
            driven->stopped();
            if (player.isPlaying() || player.pictureView()->picture())
                driven->fault("a stopped player plays or shows a picture");
        } else {
            // The player goes, streams and all, and another takes its place.
            auto next = std::make_shared<Driven>(factory, random, mainThread);
            next->player->setListener(next);
            watchdog.run("the player's destruction", [&] { driven->player.reset(); });
            next->faults = std::move(driven->faults);
            next->begins = driven->begins;
            next->ends = driven->ends;
            driven = std::move(next);
        }
        // The next operation comes a few tens of milliseconds later, the main loop running meanwhile.
        env.runLoop().runUntil([] { return false; }, 0.001 * static_cast<double>(random.below(40)));
    }

    for (const auto& driven : drivenPlayers) {
        for (const auto& fault : driven->faults)
            ADD_FAILURE() << fault;
    }
    EXPECT_GT(started, 0);
    // What the streams got to, for the record: a run that never played or looped tried less.
    int begins = 0;
    int ends = 0;
    for (const auto& driven : drivenPlayers) {
        begins += driven->begins;
        ends += driven->ends;
    }
    RecordProperty("streamsStarted", started);
    RecordProperty("playBegins", begins);
    RecordProperty("ends", ends);
    std::printf("%d streams started, %d began to play, %d ended\n", started, begins, ends);

    for (const auto& driven : drivenPlayers)
        watchdog.run("stopPlay", [&] { driven->player->stopPlay(); });
}

} // namespace
