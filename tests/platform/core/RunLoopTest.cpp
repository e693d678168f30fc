/*
 * Checks the order in which the run loop runs its work, how it treats time, and how it waits, both
 * directly and through the main queue and timers. Most tests share the fixture's env: advance
 * moves a manual clock through the deadlines on its way, and pump runs what is ready. Waiting and
 * running are separate steps, so the tests on real time and on descriptors call waitForWork first
 * and pump after it. Callbacks record into locals captured by reference, which the assertions then
 * read.
 */
#include "platform/core/MainQueue.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace platform::core;
using platform::testing::EnvironmentTest;
using ::testing::ElementsAre;

using RunLoopTest = EnvironmentTest;

TEST_F(RunLoopTest, WorkForAnIdleMomentRunsOnceAfterTheTurnsWorkAndWhatItPosted)
{
    std::vector<std::string> order;
    MainQueue::post([&] {
        order.push_back("work");
        MainQueue::post([&] { order.push_back("posted by it"); });
    });
    // This is registered before "posted by it" exists, as that post is made only once "work" runs.
    // It still comes later, so an idle block waits for the queue to run dry instead of holding a
    // place in it.
    env.runLoop().whenIdle([&] { order.push_back("idle"); });
    env.pump();
    MainQueue::post([&] { order.push_back("later work"); });
    env.pump();
    EXPECT_THAT(order, ElementsAre("work", "posted by it", "idle", "later work"));
}

TEST_F(RunLoopTest, DueTasksRunInDeadlineOrderIncludingWhatTheySchedule)
{
    std::vector<std::string> order;
    MainQueue::after(2.0, [&] { order.push_back("b@2"); });
    MainQueue::after(1.0, [&] {
        order.push_back("a@1");
        MainQueue::after(0.5, [&] { order.push_back("c@1.5"); });
        MainQueue::post([&] { order.push_back("next-turn@1"); });
    });
    MainQueue::after(2.0, [&] { order.push_back("b2@2"); });

    // The task at 1 schedules another 0.5 later, due at 1.5. Counted from the end of the advance
    // it would be due at 2.4 and missing here, so delays are measured from the running task's own
    // deadline. The post made at 1 runs before the clock moves on to 1.5.
    env.advance(1.9);
    EXPECT_THAT(order, ElementsAre("a@1", "next-turn@1", "c@1.5"));
    // The clock reaches 2.0, where two tasks share a deadline and run in the order they were
    // scheduled.
    env.advance(0.1);
    EXPECT_THAT(order, ElementsAre("a@1", "next-turn@1", "c@1.5", "b@2", "b2@2"));
    EXPECT_DOUBLE_EQ(env.runLoop().now(), 2.0);
}

TEST_F(RunLoopTest, NextTurnPostsRunAfterTheCurrentTaskInOrder)
{
    std::vector<int> order;
    // The first task posts 3 and 4 before it records 1, and 2 is already queued by then. The
    // result 1, 2, 3, 4 shows that a post neither runs inside its caller nor overtakes queued
    // work.
    MainQueue::post([&] {
        MainQueue::post([&] { order.push_back(3); });
        MainQueue::post([&] { order.push_back(4); });
        order.push_back(1);
    });
    MainQueue::post([&] { order.push_back(2); });
    env.pump();
    EXPECT_THAT(order, ElementsAre(1, 2, 3, 4));
}

TEST_F(RunLoopTest, TasksSeeTheClockAtTheirOwnDeadline)
{
    double seenAt = -1;
    MainQueue::after(3.0, [&] { seenAt = env.runLoop().now(); });
    // A single jump to 10 passes the deadline at 3. The clock has to stop there for the task, or
    // it would see 10.
    env.advance(10);
    EXPECT_DOUBLE_EQ(seenAt, 3.0);
}

TEST_F(RunLoopTest, RepeatingTimerTicksOncePerIntervalOverALongAdvance)
{
    int ticks = 0;
    auto timer = Timer::scheduled(1.0, Timer::Repeats::yes, [&] { ++ticks; });
    // The ticks fall at 1, 2 and so on up to 60, so one due exactly at the end of the advance
    // counts too.
    env.advance(60);
    EXPECT_EQ(ticks, 60);
    EXPECT_TRUE(timer->isValid());
}

TEST_F(RunLoopTest, TimerInvalidatedInsideItsOwnCallbackStops)
{
    int ticks = 0;
    // Declared apart from its creation so that the callback can reach it by reference. The first
    // tick comes during advance, when the pointer is already set.
    std::unique_ptr<Timer> timer;
    timer = Timer::scheduled(1.0, Timer::Repeats::yes, [&] {
        if (++ticks == 3)
            timer->invalidate();
    });
    env.advance(10);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, TimerDestroyedInsideItsOwnCallbackIsSafe)
{
    int ticks = 0;
    std::unique_ptr<Timer> timer;
    timer = Timer::scheduled(1.0, Timer::Repeats::yes, [&] {
        ++ticks;
        // This destroys the Timer while its callback is still on the stack, so the code that fires
        // it must not touch the Timer after the callback returns.
        timer.reset();
    });
    env.advance(5);
    EXPECT_EQ(ticks, 1);
}

TEST_F(RunLoopTest, TimerOfADestroyedOwnerNeverFires)
{
    struct Countdown {
        int* fired;
        std::unique_ptr<Timer> timer = Timer::scheduled(1.0, Timer::Repeats::no, [this] { ++*fired; });
    };
    int fired = 0;
    auto owner = std::make_unique<Countdown>(Countdown { &fired });
    // The timer goes with its owner, and its pending run must go with it. The advance to 5 passes
    // the deadline at 1 to prove that.
    owner.reset();
    env.advance(5);
    EXPECT_EQ(fired, 0);
}

TEST_F(RunLoopTest, OneShotTimerFiresOnceAndEndsInvalid)
{
    int fired = 0;
    auto timer = Timer::scheduled(0.5, Timer::Repeats::no, [&] { ++fired; });
    env.advance(0.4);
    EXPECT_EQ(fired, 0);
    // The clock ends at 5.4, by which time a repeating timer of 0.5 would have ticked ten times.
    env.advance(5);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, ATimerLetsGoOfItsTargetOnceItCanNoLongerFire)
{
    // A screen that owns its countdown and is captured by it: the cycle must end when the timer does.
    struct Screen {
        std::unique_ptr<Timer> timer;
    };
    const auto cases = { Timer::Repeats::no, Timer::Repeats::yes };
    for (const auto repeats : cases) {
        SCOPED_TRACE(repeats == Timer::Repeats::no ? "one-shot" : "repeating");
        auto screen = std::make_shared<Screen>();
        // The repeating one stops itself on its first tick; the one-shot is done by then anyway.
        screen->timer = Timer::scheduled(0.5, repeats, [self = screen] {
            if (self->timer->isValid())
                self->timer->invalidate();
        });
        // A weak pointer watches without owning. After the reset below, the callback's own copy is
        // the only thing keeping the screen alive, and the screen's timer holds that callback.
        std::weak_ptr<Screen> watched = screen;
        screen.reset();
        EXPECT_FALSE(watched.expired());

        env.advance(0.5);
        // The screen can expire only if the ended timer has dropped its callback along with the
        // captured pointer. Being invalid is not enough.
        EXPECT_TRUE(watched.expired());
    }
}

TEST_F(RunLoopTest, FireDateCanParkAndRearmARepeatingTimer)
{
    int ticks = 0;
    auto timer = Timer::scheduled(1.5, Timer::Repeats::yes, [&] { ++ticks; });
    // Parking differs from invalidating: the timer stays valid and can be given a new date later.
    timer->setFireDate(Timer::distantFuture);
    env.advance(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(timer->isValid());

    // The clock stands at 10, so the timer is due at 11.5 and, one interval later, at 13. The
    // advance of 3 ends exactly on the second tick.
    timer->setFireDate(env.runLoop().now() + 1.5);
    env.advance(3.0);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RunLoopTest, ATimerMayParkOrMoveItselfFromItsOwnCallback)
{
    // A countdown that pauses itself after its third tick stays paused until it is re-armed.
    int ticks = 0;
    std::unique_ptr<Timer> timer;
    timer = Timer::scheduled(1.0, Timer::Repeats::yes, [&] {
        // The date set here must outlast the tick that sets it. If the loop added the usual
        // interval after the callback, a fourth tick would follow.
        if (++ticks == 3)
            timer->setFireDate(Timer::distantFuture);
    });
    env.advance(10);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(timer->isValid());
    EXPECT_EQ(timer->fireDate(), Timer::distantFuture);

    // Moved from its callback, the next tick comes when the callback said, not an interval later.
    std::vector<double> firedAt;
    std::unique_ptr<Timer> slow;
    slow = Timer::scheduled(1.0, Timer::Repeats::yes, [&] {
        firedAt.push_back(env.runLoop().now());
        if (firedAt.size() == 1)
            slow->setFireDate(env.runLoop().now() + 5);
    });
    const double start = env.runLoop().now();
    // The start is 10 and the advance ends at 17.5. Ticks come at 11, at 16 as the callback asked,
    // and at 17 by the interval again; the next, at 18, lies outside.
    env.advance(7.5);
    EXPECT_THAT(firedAt, ElementsAre(start + 1, start + 6, start + 7));
}

TEST_F(RunLoopTest, ARepeatingTimerWithoutAnIntervalStillLetsTheLoopTurn)
{
    int ticks = 0;
    auto timer = Timer::scheduled(0, Timer::Repeats::yes, [&] { ++ticks; });
    // An interval of zero is raised to the minimum. Otherwise the next deadline would equal the
    // current one and the advance would never get past it.
    EXPECT_EQ(timer->interval(), Timer::minimumRepeatingInterval);
    // A hundred intervals: the loop comes back after each tick instead of spinning at one instant.
    env.advance(Timer::minimumRepeatingInterval * 100);
    // The range leaves room for rounding as the deadlines add up, which may push the hundredth
    // tick just past the end.
    EXPECT_GE(ticks, 99);
    EXPECT_LE(ticks, 100);
}

TEST_F(RunLoopTest, FireRunsAOneShotTimerEarlyExactlyOnce)
{
    int fired = 0;
    auto timer = Timer::scheduled(10, Timer::Repeats::no, [&] { ++fired; });
    timer->fire();
    // This passes the original deadline at 10, so a count of one shows that firing early used up
    // the scheduled run.
    env.advance(20);
    EXPECT_EQ(fired, 1);
}

TEST_F(RunLoopTest, WorkFromAnotherThreadArrivesOnTheMainLoop)
{
    bool arrived = false;
    auto runLoop = env.environment().runLoop;
    // The worker only posts. The flag is written and read on the main loop's thread, so a plain
    // bool needs no lock.
    std::thread worker([runLoop, &arrived] { runLoop->post([&arrived] { arrived = true; }); });
    EXPECT_TRUE(env.runUntil([&] { return arrived; }, 5));
    worker.join();
}

// Work on real time beside a manual clock: the clock that tests move by hand neither moves such a task
// nor holds it back.
TEST_F(RunLoopTest, ATaskOnRealTimeRunsWhenRealTimeHasPassedWhateverTheLoopsClockSays)
{
    int fired = 0;
    int cancelledFired = 0;
    env.runLoop().scheduleOnRealTime(0.2, [&] { ++fired; });
    const auto cancelled = env.runLoop().scheduleOnRealTime(0.2, [&] { ++cancelledFired; });
    env.runLoop().cancel(cancelled);
    env.advance(3600);
    EXPECT_EQ(fired, 0);

    const auto started = std::chrono::steady_clock::now();
    // A wait with nothing else to end it ends at the task's deadline.
    env.runLoop().waitForWork(env.runLoop().secondsToNextDeadline());
    env.pump();
    EXPECT_EQ(fired, 1);
    // The margin below 200 ms is needed because the start is taken after scheduling, when part of
    // the delay has already passed.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));
    // Infinity means that nothing is pending, so the cancelled task has left no deadline behind
    // either.
    EXPECT_EQ(env.runLoop().secondsToNextDeadline(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(cancelledFired, 0);
}

// A pipe stands for a socket that something outside the loop watches with the loop's help.
class WatchedPipe {
public:
    // If this throws, the destructor does not run, so descriptors that were never set are not
    // closed.
    WatchedPipe()
    {
        if (::pipe(m_ends) != 0)
            throw std::runtime_error("cannot make a pipe");
    }
    ~WatchedPipe()
    {
        ::close(m_ends[0]);
        ::close(m_ends[1]);
    }
    // A copy would close the same two descriptors a second time.
    WatchedPipe(const WatchedPipe&) = delete;
    WatchedPipe& operator=(const WatchedPipe&) = delete;

    int readEnd() const { return m_ends[0]; }
    void write() const { [[maybe_unused]] const auto written = ::write(m_ends[1], "x", 1); }
    // The pipe is in blocking mode, so call this only when a byte is waiting. On an empty pipe it
    // would hang the test.
    void drain() const
    {
        char byte;
        [[maybe_unused]] const auto read = ::read(m_ends[0], &byte, 1);
    }

private:
    int m_ends[2];
};

TEST_F(RunLoopTest, AWatchedDescriptorEndsTheLoopsWaitAndItsHandlerRunsInTheNextTurn)
{
    WatchedPipe pipe;
    std::vector<short> seen;
    // The handler drains the byte because a pipe stays readable until it is read, and a later turn
    // would find it again.
    const auto watch = env.runLoop().watchDescriptor(pipe.readEnd(), POLLIN, [&](short ready) {
        seen.push_back(ready);
        pipe.drain();
    });
    env.pump();
    EXPECT_TRUE(seen.empty());

    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pipe.write();
    });
    const auto started = std::chrono::steady_clock::now();
    // Longer than any slice: only the descriptor ends the wait early.
    env.runLoop().waitForWork(30);
    writer.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // The wait ends on the descriptor but leaves its handler to the next turn, so nothing has been
    // recorded yet.
    EXPECT_TRUE(seen.empty());
    env.pump();
    EXPECT_THAT(seen, ElementsAre(POLLIN));

    // Ready without any wait: a turn alone finds it.
    pipe.write();
    env.pump();
    EXPECT_EQ(seen.size(), 2u);

    // Once unwatched, nothing of it reaches the loop.
    env.runLoop().unwatchDescriptor(watch);
    pipe.write();
    env.pump();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(RunLoopTest, AHandlerMayEndItsOwnWatchAndAnother)
{
    WatchedPipe first;
    WatchedPipe second;
    int firstRan = 0;
    int secondRan = 0;
    // The ids are declared first because the first handler uses both by reference. They are
    // assigned before any turn can run it.
    RunLoop::WatchId firstWatch = 0;
    RunLoop::WatchId secondWatch = 0;
    firstWatch = env.runLoop().watchDescriptor(first.readEnd(), POLLIN, [&](short) {
        ++firstRan;
        env.runLoop().unwatchDescriptor(firstWatch);
        env.runLoop().unwatchDescriptor(secondWatch);
    });
    secondWatch = env.runLoop().watchDescriptor(second.readEnd(), POLLIN, [&](short) { ++secondRan; });
    first.write();
    second.write();
    // Both pipes are ready by now. The first handler ends the second watch before its turn comes,
    // so the loop must check that a watch still exists before calling its handler.
    env.runLoop().waitForWork(30);
    env.pump();
    env.pump();
    // The first pipe is never drained and stays readable through the second pump, so a count of
    // one shows that its watch really ended.
    EXPECT_EQ(firstRan, 1);
    EXPECT_EQ(secondRan, 0);
}

// An event source that finds every descriptor it waits on ready, and whose own events (run while it
// waits) end one watch and begin another on the same descriptor.
class ReshufflingEventSource final : public RunLoop::EventSource {
public:
    // Runs at most once, from inside a dispatch that is allowed to wait.
    std::function<void()> duringWait;

    void dispatch(double seconds, std::span<pollfd> descriptors) override
    {
        // Reports whatever was asked for as ready without looking at the descriptor, so no byte
        // has to be written.
        for (auto& descriptor : descriptors)
            descriptor.revents = descriptor.events;
        // A dispatch of zero seconds is only a look and leaves the block for later. The exchange
        // empties the member before the call, so a nested dispatch cannot run the block again.
        if (seconds > 0 && duringWait)
            std::exchange(duringWait, nullptr)();
    }
    // Nothing to wake, as dispatch returns without blocking.
    void wakeUp() override { }
};

TEST_F(RunLoopTest, WatchesEndedOrBegunWhileTheEventSourceWaitsGetNothingOfTheWait)
{
    WatchedPipe first;
    WatchedPipe second;
    std::vector<std::string> ran;
    auto source = std::make_shared<ReshufflingEventSource>();
    env.runLoop().setEventSource(source);
    const auto ended = env.runLoop().watchDescriptor(first.readEnd(), POLLIN, [&](short) { ran.push_back("ended"); });
    const auto kept = env.runLoop().watchDescriptor(second.readEnd(), POLLIN, [&](short) { ran.push_back("kept"); });
    // The wait began with "ended" and "kept". "begun" takes over the first descriptor while it
    // lasts, so matching results by descriptor number would wrongly call it; matching by watch
    // leaves only "kept".
    source->duringWait = [&] {
        env.runLoop().unwatchDescriptor(ended);
        env.runLoop().watchDescriptor(first.readEnd(), POLLIN, [&](short) { ran.push_back("begun"); });
    };

    env.runLoop().waitForWork(1);
    // What the wait found goes to the watch it waited on, and to no other: nothing was written, so
    // the turns' own looks find nothing more.
    env.runLoop().setEventSource(nullptr);
    env.pump();
    env.pump();
    EXPECT_THAT(ran, ElementsAre("kept"));
    env.runLoop().unwatchDescriptor(kept);
}

TEST(RunLoopOnRealTime, RunUntilRunsATaskScheduledOnTheSteadyClockWhenItIsDue)
{
    // This loop has a steady clock of its own instead of the fixture's manual one, so the 0.01
    // seconds really pass and nobody has to advance them.
    platform::core::RunLoop loop(std::make_shared<platform::core::SteadyClock>());
    bool fired = false;
    loop.schedule(0.01, [&] { fired = true; });
    EXPECT_TRUE(loop.runUntil([&] { return fired; }, 5));
    EXPECT_EQ(loop.secondsToNextDeadline(), std::numeric_limits<double>::infinity());
}

TEST_F(RunLoopTest, RunUntilGivesUpAfterItsRealTimeLimit)
{
    // Nothing moves the manual clock here, so a limit measured on it would never be reached.
    EXPECT_FALSE(env.runLoop().runUntil([] { return false; }, 0.05));
}

TEST_F(RunLoopTest, TheTestHelperFailsTheTestWhenItsWaitRunsOut)
{
    // The macro passes only if the statement fails exactly once, without being fatal, and with
    // this text in its message.
    EXPECT_NONFATAL_FAILURE(env.runUntil([] { return false; }, 0.05), "did not hold within");
}
