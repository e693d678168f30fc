// Which waiting connection makes room for a new one, and whose time is up, as the server's watcher
// asks it: by time given, not by the clock.

#include "server/WaitingConnections.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using demo::WaitingConnections;
using Wait = WaitingConnections::Wait;
using std::chrono::milliseconds;
using std::chrono::seconds;

const WaitingConnections::Times kTimes { seconds(2), seconds(5), seconds(5), seconds(10), seconds(5), seconds(1) };
const WaitingConnections::Clock::time_point kStart { seconds(1000) };

WaitingConnections::Clock::time_point at(milliseconds after) { return kStart + after; }

// Closes room makers one after the other until none is left: their ids in that order.
std::vector<int> roomMakersInOrder(WaitingConnections& waiting, WaitingConnections::Clock::time_point now)
{
    std::vector<int> order;
    while (const auto next = waiting.roomMaker(now)) {
        order.push_back(*next);
        waiting.remove(*next);
    }
    return order;
}

} // namespace

TEST(WaitingConnections, RoomIsMadeByKindOfWaitOldestFirstAndNeverByAConnectionStillInItsFirstMoment)
{
    WaitingConnections waiting(kTimes);
    // Ids tell the expected order: tens by kind, units by age within it.
    waiting.add(52, Wait::nextRequest, at(milliseconds(300)));
    waiting.add(31, Wait::request, at(milliseconds(100)));
    waiting.add(41, Wait::reader, at(milliseconds(50)));
    waiting.add(11, Wait::drain, at(milliseconds(400)));
    waiting.add(21, Wait::firstBytes, at(milliseconds(0)));
    waiting.add(51, Wait::nextRequest, at(milliseconds(10)));
    waiting.add(32, Wait::request, at(milliseconds(200)));
    waiting.add(22, Wait::firstBytes, at(milliseconds(150)));
    // A connection opened 200 ms before the last look: still in its first second.
    waiting.add(99, Wait::firstBytes, at(milliseconds(1000)));
    EXPECT_EQ(roomMakersInOrder(waiting, at(milliseconds(1200))), (std::vector { 11, 21, 22, 31, 32, 41, 51, 52 }));
    EXPECT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting.roomMaker(at(milliseconds(1999))), std::nullopt);
    EXPECT_EQ(waiting.roomMaker(at(milliseconds(2000))), 99);
}

TEST(WaitingConnections, AConnectionThatWaitsForSomethingElseTakesItsPlaceByItsNewWait)
{
    WaitingConnections waiting(kTimes);
    waiting.add(1, Wait::firstBytes, at(milliseconds(0)));
    waiting.add(2, Wait::firstBytes, at(milliseconds(10)));
    // The first one's request begins to arrive: it waits for the rest from now on.
    waiting.remove(1);
    waiting.add(1, Wait::request, at(milliseconds(2000)));
    EXPECT_EQ(waiting.waitOf(1), Wait::request);
    EXPECT_EQ(waiting.roomMaker(at(milliseconds(2000))), 2);
    EXPECT_EQ(waiting.oldest(Wait::request), 1);
    EXPECT_EQ(waiting.oldest(Wait::reader), std::nullopt);
    // One added with an earlier time than the last still comes first of its kind.
    waiting.add(3, Wait::request, at(milliseconds(1500)));
    EXPECT_EQ(waiting.oldest(Wait::request), 3);
}

TEST(WaitingConnections, TheConnectionWhoseTimeRanOutFirstLapsesFirstWhateverItWaitsFor)
{
    WaitingConnections waiting(kTimes);
    waiting.add(1, Wait::reader, at(seconds(0)));      // up at 10 s
    waiting.add(2, Wait::request, at(seconds(1)));     // up at 6 s
    waiting.add(3, Wait::nextRequest, at(seconds(2))); // up at 7 s
    waiting.add(4, Wait::drain, at(seconds(3)));       // up at 5 s
    EXPECT_EQ(waiting.nextDeadline(), at(seconds(5)));
    EXPECT_EQ(waiting.lapsed(at(milliseconds(4999))), std::nullopt);
    std::vector<int> lapsed;
    while (const auto next = waiting.lapsed(at(seconds(10)))) {
        lapsed.push_back(*next);
        waiting.remove(*next);
    }
    EXPECT_EQ(lapsed, (std::vector { 4, 2, 3, 1 }));
    EXPECT_EQ(waiting.nextDeadline(), std::nullopt);
}
