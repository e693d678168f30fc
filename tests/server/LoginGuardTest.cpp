// Who may try an account's password: strangers together, whatever devices they name, and each owner
// (a device that logged in to the account, a live login of it) alone; and the counts behind it, as
// floods of cheap failures meet them: a count that holds someone back is never forgotten for others.

#include "server/DemoServer.h"
#include "server/areas/AttemptThrottle.h"
#include "server/areas/LoginGuard.h"
#include "server/areas/RateLimit.h"
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

using namespace demo_test;
using ::testing::StartsWith;

namespace {

demo::ApiCall callFrom(const std::string& device, const std::string& token = {})
{
    demo::ApiCall call;
    call.clientAddress = "127.0.0.1";
    call.fields = { { "equipment_num", device } };
    if (!token.empty())
        call.fields.insert({ { "token", token }, { "user_id", "10001" } });
    return call;
}

const std::string kOwnersAccount = demo::LoginGuard::keyOfUser("10001");

// A guard whose only live login is "owner-token", of the account 10001.
class Guard : public ::testing::Test {
protected:
    ManualClock time;
    demo::LoginGuard guard { time.clock(), [](const demo::Fields& fields) -> std::optional<std::string> {
                                if (demo::field(fields, "token") == "owner-token")
                                    return "10001";
                                return std::nullopt;
                            } };
};

} // namespace

// Wrong passwords at an account from a new device each, then twenty thousand at names that are no
// account: the strangers' count of the account holds and goes on growing, and the owner's device,
// which logged in before, goes ahead all the while.
TEST_F(Guard, TwentyThousandFailuresAtNamesThatAreNoAccountFlushNoAccountsCount)
{
    const auto owner = callFrom("owner-device");
    guard.admit(owner, kOwnersAccount);
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(guard.refusal(callFrom("stranger-" + std::to_string(i)), kOwnersAccount), std::nullopt) << i;
        guard.failed(callFrom("stranger-" + std::to_string(i)), kOwnersAccount);
    }
    EXPECT_THAT(guard.refusal(callFrom("stranger-new"), kOwnersAccount).value_or(""), StartsWith("尝试过于频繁"));

    for (int i = 0; i < 20000; ++i)
        guard.failed(callFrom("flood-" + std::to_string(i)), "name:ghost" + std::to_string(i));

    EXPECT_THAT(guard.refusal(callFrom("stranger-newer"), kOwnersAccount).value_or(""), StartsWith("尝试过于频繁"));
    EXPECT_EQ(guard.refusal(owner, kOwnersAccount), std::nullopt);
    // The strangers' next failure after their wait asks a longer one.
    time.advance(std::chrono::seconds(61));
    ASSERT_EQ(guard.refusal(callFrom("stranger-later"), kOwnersAccount), std::nullopt);
    guard.failed(callFrom("stranger-later"), kOwnersAccount);
    EXPECT_THAT(guard.refusal(callFrom("stranger-latest"), kOwnersAccount).value_or(""), StartsWith("尝试过于频繁，请2秒"));
}

// However many devices strangers name, twenty wrong passwords within the hour lock the account to all
// of them, and only the hour after the last of them opens it again.
TEST_F(Guard, StrangersTogetherGetTwentyWrongPasswordsAnHourWhateverDevicesTheyName)
{
    int checked = 0;
    for (int i = 0; i < 60; ++i) {
        const auto stranger = callFrom("stranger-" + std::to_string(i));
        if (!guard.refusal(stranger, kOwnersAccount)) {
            ++checked;
            guard.failed(stranger, kOwnersAccount);
        }
        // Each one waits out the slowing down, until the lock.
        if (checked < 20)
            time.advance(std::chrono::seconds(61));
    }
    EXPECT_EQ(checked, 20);
    // The first of them came 19 waits before the last: the lock lasts until it is an hour old.
    const auto sinceTheFirst = 19 * std::chrono::seconds(61);
    EXPECT_THAT(guard.refusal(callFrom("stranger-60"), kOwnersAccount).value_or(""), StartsWith("尝试次数过多，请41分钟"));
    time.advance(std::chrono::hours(1) - sinceTheFirst - std::chrono::seconds(1));
    EXPECT_THAT(guard.refusal(callFrom("stranger-61"), kOwnersAccount).value_or(""), StartsWith("尝试次数过多，请1分钟"));
    time.advance(std::chrono::seconds(1));
    EXPECT_EQ(guard.refusal(callFrom("stranger-62"), kOwnersAccount), std::nullopt);
}

// An owner's mistakes are its own: they slow it down up to a minute after the last of them and
// never lock it, while the strangers' lock refuses every one of them.
TEST_F(Guard, AnOwnersOwnMistakesSlowItDownForAMinuteAtMostAndStrangersNever)
{
    for (int i = 0; i < 20; ++i)
        guard.failed(callFrom("stranger-" + std::to_string(i)), kOwnersAccount);
    ASSERT_THAT(guard.refusal(callFrom("stranger-20"), kOwnersAccount).value_or(""), StartsWith("尝试次数过多"));
    const auto owner = callFrom("owner-device");
    EXPECT_THAT(guard.refusal(owner, kOwnersAccount).value_or(""), StartsWith("尝试次数过多")) << "not the account's device yet";
    guard.admit(owner, kOwnersAccount);
    for (int mistake = 0; mistake < 12; ++mistake) {
        const auto refusal = guard.refusal(owner, kOwnersAccount);
        if (refusal) {
            EXPECT_THAT(*refusal, StartsWith("尝试过于频繁")) << mistake;
            time.advance(std::chrono::seconds(60));
        }
        ASSERT_EQ(guard.refusal(owner, kOwnersAccount), std::nullopt) << mistake;
        guard.failed(owner, kOwnersAccount);
    }
    time.advance(std::chrono::seconds(60));
    EXPECT_EQ(guard.refusal(owner, kOwnersAccount), std::nullopt);
    guard.succeeded(owner, kOwnersAccount);
    guard.failed(owner, kOwnersAccount);
    EXPECT_EQ(guard.refusal(owner, kOwnersAccount), std::nullopt) << "a right password forgot its mistakes";
    EXPECT_THAT(guard.refusal(callFrom("stranger-21"), kOwnersAccount).value_or(""), StartsWith("尝试次数过多")) << "not the strangers'";
}

// The live login of the account that a request carries is an owner; one of another account, or a
// device the account has not seen log in, is a stranger; an account remembers its newest devices.
TEST_F(Guard, TheAccountsOwnersAreItsLiveLoginAndItsNewestDevices)
{
    EXPECT_EQ(guard.ownerOf(callFrom("any-device", "owner-token"), kOwnersAccount), "login:owner-token");
    EXPECT_EQ(guard.ownerOf(callFrom("any-device", "owner-token"), demo::LoginGuard::keyOfUser("10002")), "");
    EXPECT_EQ(guard.ownerOf(callFrom("any-device", "stolen-token"), kOwnersAccount), "");
    for (std::size_t i = 0; i <= demo::LoginGuard::devicesKept; ++i)
        guard.admit(callFrom("device-" + std::to_string(i)), kOwnersAccount);
    EXPECT_EQ(guard.ownerOf(callFrom("device-0"), kOwnersAccount), "");
    EXPECT_EQ(guard.ownerOf(callFrom("device-1"), kOwnersAccount), "device:device-1");
    EXPECT_EQ(guard.ownerOf(callFrom("device-1"), demo::LoginGuard::keyOfUser("10002")), "");
    EXPECT_EQ(guard.ownerOf(callFrom(""), kOwnersAccount), "");
    guard.admit(callFrom("device-1"), "name:ghost");
    EXPECT_EQ(guard.ownerOf(callFrom("device-1"), "name:ghost"), "") << "a name that is no account has no owner";
}

// The same for the tables themselves, each kept to its size: a key locked or waiting, or at its
// limit, outlasts any number of new keys; one that holds no one back makes room.
TEST(LoginGuard, AThrottleOrLimitForgetsNoKeyThatHoldsSomeoneBackForAFloodOfNewOnes)
{
    ManualClock time;
    demo::AttemptThrottle throttle({ 1, 3, std::chrono::minutes(15) }, time.clock());
    demo::RateLimit limit(2, std::chrono::seconds(3600), time.clock());
    for (int i = 0; i < 3; ++i)
        throttle.failed("locked");
    throttle.failed("quiet");
    ASSERT_TRUE(limit.take("spent"));
    ASSERT_TRUE(limit.take("spent"));
    ASSERT_TRUE(limit.take("half"));
    for (std::size_t i = 0; i < 2 * demo::AttemptThrottle::keysKept; ++i) {
        throttle.failed("new-" + std::to_string(i));
        limit.take("new-" + std::to_string(i));
    }
    EXPECT_THAT(throttle.refusal("locked").value_or(""), StartsWith("尝试次数过多"));
    EXPECT_FALSE(limit.take("spent"));
    // Those that held no one back were the first to go.
    EXPECT_FALSE(throttle.hasFailed("quiet"));
    EXPECT_TRUE(limit.take("half"));
    EXPECT_TRUE(limit.take("half"));
}
