// The counts behind the server's slowing down and locks, as floods of cheap failures meet them: a
// count that holds someone back is never forgotten to make room for others.

#include "server/DemoServer.h"
#include "server/areas/AttemptThrottle.h"
#include "server/areas/LoginGuard.h"
#include "server/areas/RateLimit.h"
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

using namespace demo_test;
using ::testing::StartsWith;

namespace {

demo::ApiCall callFrom(const std::string& device)
{
    demo::ApiCall call;
    call.clientAddress = "127.0.0.1";
    call.fields = { { "equipment_num", device } };
    return call;
}

const std::string kOwnersAccount = demo::LoginGuard::keyOfUser("10001");

} // namespace

// Wrong passwords at an account, then twenty thousand failed logins at names that are no account
// (from as many devices, so that no client's lock stops them), then the account's guessers again:
// their waits hold and go on growing, and the owner, who failed at nothing, goes ahead.
TEST(LoginGuard, TwentyThousandFailuresAtNamesThatAreNoAccountFlushNoAccountsCount)
{
    ManualClock time;
    demo::LoginGuard guard(time.clock());
    const auto stranger = callFrom("stranger-device");
    for (int i = 0; i < 4; ++i)
        guard.failed(stranger, kOwnersAccount, demo::LoginGuard::Secret::password);
    // Others on devices of their own bring the account past the failures that all clients together
    // may have without a wait.
    for (int i = 0; i < 7; ++i)
        guard.failed(callFrom("helper-" + std::to_string(i)), kOwnersAccount, demo::LoginGuard::Secret::password);
    EXPECT_THAT(guard.refusal(stranger, kOwnersAccount, demo::LoginGuard::Secret::password).value_or(""), StartsWith("尝试过于频繁"));
    EXPECT_THAT(guard.refusal(callFrom("helper-0"), kOwnersAccount, demo::LoginGuard::Secret::password).value_or(""), StartsWith("尝试过于频繁"));

    for (int i = 0; i < 20000; ++i)
        guard.failed(callFrom("flood-" + std::to_string(i)), "name:ghost" + std::to_string(i), demo::LoginGuard::Secret::password);

    EXPECT_THAT(guard.refusal(stranger, kOwnersAccount, demo::LoginGuard::Secret::password).value_or(""), StartsWith("尝试过于频繁"));
    EXPECT_THAT(guard.refusal(callFrom("helper-0"), kOwnersAccount, demo::LoginGuard::Secret::password).value_or(""), StartsWith("尝试过于频繁"));
    EXPECT_EQ(guard.refusal(callFrom("owner-device"), kOwnersAccount, demo::LoginGuard::Secret::password), std::nullopt);
    // The stranger's next failure after its wait asks a longer one.
    time.advance(std::chrono::seconds(61));
    ASSERT_EQ(guard.refusal(stranger, kOwnersAccount, demo::LoginGuard::Secret::password), std::nullopt);
    guard.failed(stranger, kOwnersAccount, demo::LoginGuard::Secret::password);
    EXPECT_THAT(guard.refusal(stranger, kOwnersAccount, demo::LoginGuard::Secret::password).value_or(""), StartsWith("尝试过于频繁，请2秒"));
}

// The client whose failures are not for the account's password (codes, proofs) is not slowed by
// others' wrong passwords either.
TEST(LoginGuard, OthersWrongPasswordsNeverRefuseACode)
{
    ManualClock time;
    demo::LoginGuard guard(time.clock());
    for (int i = 0; i < 30; ++i)
        guard.failed(callFrom("guesser-" + std::to_string(i)), kOwnersAccount, demo::LoginGuard::Secret::password);
    const auto owner = callFrom("owner-device");
    EXPECT_EQ(guard.refusal(owner, kOwnersAccount, demo::LoginGuard::Secret::password), std::nullopt);
    guard.failed(owner, kOwnersAccount, demo::LoginGuard::Secret::code);
    EXPECT_EQ(guard.refusal(owner, kOwnersAccount, demo::LoginGuard::Secret::code), std::nullopt);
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
