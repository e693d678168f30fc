/*
 * Checks that LoginChangeFollower runs its callback once when the stored login really changes, and
 * not for notices that change nothing. The tests act through JOVLoginInfoTools or post the notice
 * directly, pump the environment, then compare the run count and the login shown.
 */
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/LoginChangeFollower.h"
#include "platform/core/NotificationCenter.h"
#include "platform/testing/CapturedLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class LoginChangeFollowerTest : public platform::testing::EnvironmentTest {
protected:
    static void logIn(const std::string& token, const std::string& userId)
    {
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", token }, { "user_id", userId } });
    }

    // As a member it lasts for the whole test body, and each test gets its own.
    platform::testing::CapturedLog quiet;
};

} // namespace

// Every change of the stored login runs the follower once, after its notice; a notice that left the
// login as it was, a saved user record or a log-out with no login stored runs nothing.
TEST_F(LoginChangeFollowerTest, RunsOnceForEachRealChangeOfTheStoredLogin)
{
    struct Step {
        const char* name;
        std::function<void()> act;
        bool changes;
        const char* shownAfter;
    };
    // Order matters, as each step starts from the login the one before left: the same log-out
    // changes nothing at first but counts once tk-2 is stored. The renewed token keeps user 1, so
    // a new token alone is a change.
    const Step steps[] = {
        { "a bare notice with nobody logged in", [] { platform::core::NotificationCenter::current().post(JOVLoginInfoTools::kJOVCenterUserInfoChange); },
            false, "" },
        { "a log-out with nobody logged in", [] { JOVLoginInfoTools::removeLoginInfo(); }, false, "" },
        { "a login", [] { logIn("tk-1", "1"); }, true, "tk-1" },
        { "the user record saved", [] { JOVLoginInfoTools::saveUserInfo({ { "user_id", "1" } }); }, false, "tk-1" },
        { "a bare notice", [] { platform::core::NotificationCenter::current().post(JOVLoginInfoTools::kJOVCenterUserInfoChange); },
            false, "tk-1" },
        { "a renewed token", [] { logIn("tk-2", "1"); }, true, "tk-2" },
        { "a log-out", [] { JOVLoginInfoTools::removeLoginInfo(); }, true, "" },
        { "another account", [] { logIn("tk-3", "2"); }, true, "tk-3" },
    };
    // Declared before the follower, whose callback refers to it, so that it is destroyed after it.
    int runs = 0;
    LoginChangeFollower follower([&] { ++runs; });
    EXPECT_FALSE(follower.showsALogin());
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = runs;
        step.act();
        // Work waiting for the pump must finish before the count is compared, or a run would be
        // charged to the next step.
        env.pump();
        EXPECT_EQ(runs, before + (step.changes ? 1 : 0));
        EXPECT_EQ(follower.shownLogin(), step.shownAfter);
    }
}

TEST_F(LoginChangeFollowerTest, AFollowerThatIsGoneRunsNothing)
{
    int runs = 0;
    // Held by pointer so it can be destroyed before the login changes.
    auto follower = std::make_unique<LoginChangeFollower>([&] { ++runs; });
    follower.reset();
    logIn("tk-1", "1");
    env.pump();
    EXPECT_EQ(runs, 0);
}
