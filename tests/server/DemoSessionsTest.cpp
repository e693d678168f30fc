// The logins the server keeps, as a client that logs in again and again meets them.

#include "server/DemoSessions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using std::chrono::hours;
using std::chrono::seconds;

// A fixed moment that every call is given a time relative to, so the tests decide what time it is
// and never wait for a real clock.
const demo::DemoSessions::TimePoint kStart { hours(1000) };

} // namespace

TEST(DemoSessions, AClientLoggingInToItsOwnAccountAgainAndAgainEndsOnlyItsOwnOldestLogins)
{
    demo::DemoSessions sessions(hours(24));
    sessions.add("owner-token", "10001", kStart);
    // All these logins carry the same time, so their times cannot say which is oldest; the order
    // of adding has to.
    for (int i = 0; i < 100000; ++i)
        sessions.add("token-" + std::to_string(i), "10009", kStart + seconds(1));
    EXPECT_EQ(sessions.userOf("owner-token", kStart + seconds(2)), "10001");
    EXPECT_EQ(sessions.userOf("token-99999", kStart + seconds(2)), "10009");
    // The newest perUser logins survive. Were perUser 10, token-99990 would be the oldest one kept
    // and token-99989, checked next, the last one dropped.
    EXPECT_EQ(sessions.userOf("token-" + std::to_string(100000 - demo::DemoSessions::perUser), kStart + seconds(2)), "10009");
    EXPECT_EQ(sessions.userOf("token-" + std::to_string(100000 - demo::DemoSessions::perUser - 1), kStart + seconds(2)), std::nullopt);
}

TEST(DemoSessions, ALoginLapsesAfterItsLifetimeOrWhenItIsEnded)
{
    demo::DemoSessions sessions(hours(24));
    sessions.add("first", "10001", kStart);
    sessions.add("second", "10001", kStart + hours(1));
    sessions.end("second");
    EXPECT_EQ(sessions.userOf("second", kStart + hours(1)), std::nullopt);
    // "second" was ended above, so it is "first" alone, 23 hours old here, that keeps the user
    // logged in.
    EXPECT_TRUE(sessions.hasLiveLogin("10001", kStart + hours(23)));
    // The end of the lifetime is exclusive: at exactly 24 hours the login has already lapsed.
    EXPECT_EQ(sessions.userOf("first", kStart + hours(24)), std::nullopt);
    EXPECT_FALSE(sessions.hasLiveLogin("10001", kStart + hours(24)));
    // A new login clears the lapsed ones away and lives its own day.
    sessions.add("third", "10002", kStart + hours(25));
    EXPECT_FALSE(sessions.hasLiveLogin("10001", kStart + hours(25)));
    // Added at hour 25, "third" is 23 hours old at hour 48, still within its 24.
    EXPECT_TRUE(sessions.hasLiveLogin("10002", kStart + hours(48)));
}
