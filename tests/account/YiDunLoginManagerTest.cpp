#include "account/YiDunLoginManager.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using YiDunLoginManagerTest = platform::testing::EnvironmentTest;

TEST_F(YiDunLoginManagerTest, OneSharedInstancePerEnvironment)
{
    const auto first = YiDunLoginManager::shareInstance();
    EXPECT_EQ(YiDunLoginManager::shareInstance(), first);
    {
        platform::testing::TestEnvironment other;
        EXPECT_NE(YiDunLoginManager::shareInstance(), first);
    }
    EXPECT_EQ(YiDunLoginManager::shareInstance(), first);
}

TEST_F(YiDunLoginManagerTest, CancellingWhenNoTimerRunsDoesNothing)
{
    const auto manager = YiDunLoginManager::shareInstance();
    manager->cancelNSTimer();
    manager->cancelNSTimer();
    EXPECT_EQ(env.pump(), 0);
}
