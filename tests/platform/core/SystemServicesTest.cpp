#include "platform/core/Application.h"
#include "platform/core/AudioSession.h"
#include "platform/core/Device.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Pasteboard.h"
#include "platform/core/Reachability.h"
#include "platform/core/WallClock.h"
#include "platform/core/WorkQueue.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <regex>

using namespace platform::core;
using platform::testing::EnvironmentTest;

using SystemServicesTest = EnvironmentTest;

TEST_F(SystemServicesTest, OpenURLIsRecordedAndAnsweredOnTheNextTurn)
{
    auto& application = Application::current();
    application.setCanOpenScheme("weixin", true);
    std::vector<bool> answers;
    application.openURL("weixin://app/pay", false, [&](bool opened) { answers.push_back(opened); });
    application.openURL("mqq://im/chat", false, [&](bool opened) { answers.push_back(opened); });
    EXPECT_TRUE(answers.empty());
    env.pump();
    EXPECT_EQ(answers, (std::vector<bool> { true, false }));
    ASSERT_EQ(application.openedURLs().size(), 2u);
    EXPECT_EQ(application.openedURLs()[0].url, "weixin://app/pay");
    EXPECT_TRUE(application.canOpenURL("HTTPS://example.com"));
    EXPECT_FALSE(application.canOpenURL("not a url"));
}

// A long run (a fuzzer's millions of addresses, a day of use) keeps only the newest records, in order.
TEST_F(SystemServicesTest, TheAddressesHandedOverAreKeptOnlyTheNewestFew)
{
    auto& application = Application::current();
    const std::size_t handed = RecentRecords<Application::OpenRequest>::limit + 20;
    for (std::size_t i = 0; i < handed; ++i)
        application.openURL("https://example.com/" + std::to_string(i), false, nullptr);
    ASSERT_EQ(application.openedURLs().size(), RecentRecords<Application::OpenRequest>::limit);
    EXPECT_EQ(application.openedURLs().front().url, "https://example.com/20");
    EXPECT_EQ(application.openedURLs().back().url, "https://example.com/" + std::to_string(handed - 1));
}

TEST_F(SystemServicesTest, TerminateGoesThroughTheSeam)
{
    int code = -1;
    Application::current().setTerminateHandler([&](int c) { code = c; });
    Application::current().terminate(0);
    EXPECT_EQ(code, 0);
}

TEST_F(SystemServicesTest, PasteboardWritesCanBeMadeToFail)
{
    auto& pasteboard = Pasteboard::current();
    pasteboard.setString("CODE-1");
    EXPECT_EQ(pasteboard.string(), "CODE-1");
    pasteboard.setFailsWrites(true);
    pasteboard.setString("CODE-2");
    EXPECT_EQ(pasteboard.string(), "CODE-1");
}

TEST_F(SystemServicesTest, TheWallClockReadsTheDateUnlessATestFixesIt)
{
    auto& clock = WallClock::current();
    const auto real = [] {
        using namespace std::chrono;
        return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
    };
    const double before = real();
    const double read = clock.millisecondsSince1970();
    EXPECT_GE(read, before);
    EXPECT_LE(read, real());

    clock.setMillisecondsSince1970(1767225600123.4);
    env.advance(5);
    EXPECT_EQ(clock.millisecondsSince1970(), 1767225600123.4);
    clock.setMillisecondsSince1970(std::nullopt);
    EXPECT_GE(clock.millisecondsSince1970(), before);
}

TEST_F(SystemServicesTest, DeviceProfilesAndIdentifiers)
{
    EXPECT_EQ(Device::current().profile().screenHeight, 812);
    EXPECT_EQ(Device::current().profile().safeArea.bottom, 34);
    Device::current().setProfile(DeviceProfile::classic());
    EXPECT_EQ(Device::current().profile().screenHeight, 667);
    EXPECT_EQ(Device::current().profile().safeArea, (EdgeInsets { 20, 0, 0, 0 }));
    EXPECT_EQ(Device::current().profile().systemVersion, "16.0");

    const auto first = Device::newUUID();
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")));
    EXPECT_NE(first, Device::newUUID());
}

TEST_F(SystemServicesTest, ReachabilityForcedAndResolved)
{
    auto& reachability = Reachability::current();
    reachability.setForcedAnswer(false);
    EXPECT_FALSE(reachability.isReachable("127.0.0.1"));
    reachability.setForcedAnswer(std::nullopt);
    EXPECT_TRUE(reachability.isReachable("127.0.0.1"));
    EXPECT_FALSE(reachability.isReachable(""));
}

TEST_F(SystemServicesTest, SerialQueueRunsInOrderAndSyncWaits)
{
    WorkQueue queue("com.test.serial");
    std::vector<int> order;
    for (int i = 0; i < 50; ++i)
        queue.async([&order, i] { order.push_back(i); });
    queue.sync([&order] { order.push_back(50); });
    ASSERT_EQ(order.size(), 51u);
    for (int i = 0; i <= 50; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST_F(SystemServicesTest, SyncRunsOnTheCallersThreadAfterEarlierTasksWithTheQueueHeld)
{
    WorkQueue queue("com.test.held");
    std::promise<void> gate;
    std::atomic<int> earlierDone { 0 };
    queue.async([held = gate.get_future().share(), &earlierDone] {
        held.wait();
        ++earlierDone;
    });
    queue.async([&earlierDone] { ++earlierDone; });

    std::thread opener([&gate] { gate.set_value(); });
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> laterRan { false };
    bool ranHere = false;
    int doneBefore = -1;
    bool laterRanMeanwhile = true;
    queue.sync([&] {
        ranHere = std::this_thread::get_id() == caller;
        doneBefore = earlierDone;
        // A task queued now waits until this one returns, however long the wait.
        auto later = std::make_shared<std::promise<void>>();
        auto laterDone = later->get_future();
        queue.async([&laterRan, later] {
            laterRan = true;
            later->set_value();
        });
        laterRanMeanwhile = laterDone.wait_for(std::chrono::milliseconds(30)) == std::future_status::ready;
    });
    opener.join();
    EXPECT_TRUE(ranHere);
    EXPECT_EQ(doneBefore, 2);
    EXPECT_FALSE(laterRanMeanwhile);
    queue.sync([] {});
    EXPECT_TRUE(laterRan);
}

TEST_F(SystemServicesTest, GlobalQueueHandsResultsBackToTheMainLoop)
{
    std::atomic<bool> onWorker { false };
    bool delivered = false;
    auto runLoop = env.environment().runLoop;
    const auto mainThread = std::this_thread::get_id();
    GlobalQueue::async([&, runLoop] {
        onWorker = std::this_thread::get_id() != mainThread;
        runLoop->post([&] { delivered = std::this_thread::get_id() == mainThread; });
    });
    EXPECT_TRUE(env.runUntil([&] { return delivered; }));
    EXPECT_TRUE(onWorker);
}

TEST_F(SystemServicesTest, WorkQueueTasksHandResultsBackWithMainQueuePost)
{
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> delivered;
    WorkQueue serial("com.test.results");
    serial.async([&] { MainQueue::post([&] { delivered.push_back(std::this_thread::get_id() == mainThread ? "serial on main" : "serial elsewhere"); }); });
    GlobalQueue::async([&] { MainQueue::post([&] { delivered.push_back(std::this_thread::get_id() == mainThread ? "global on main" : "global elsewhere"); }); });

    EXPECT_TRUE(env.runUntil([&] { return delivered.size() == 2; }));
    EXPECT_THAT(delivered, ::testing::UnorderedElementsAre("serial on main", "global on main"));

    // The hand-off goes to the loop the queue serves, whatever environment is installed meanwhile.
    bool arrived = false;
    {
        platform::testing::TestEnvironment other;
        serial.sync([&] { MainQueue::post([&] { arrived = true; }); });
        other.pump();
        EXPECT_FALSE(arrived);
    }
    env.pump();
    EXPECT_TRUE(arrived);
}

TEST_F(SystemServicesTest, TheAudioSessionTakesEveryChangeAndRecordsIt)
{
    auto& session = AudioSession::shared();
    EXPECT_FALSE(session.isActive());
    std::string error = "left over";
    EXPECT_TRUE(session.setActive(true, &error));
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(session.setActive(false));
    EXPECT_EQ(session.activations(), (std::vector<bool> { true, false }));
    EXPECT_FALSE(session.isActive());
}
