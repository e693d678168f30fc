#include "platform/core/NotificationCenter.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace platform::core;
using platform::testing::EnvironmentTest;
using ::testing::ElementsAre;

using NotificationCenterTest = EnvironmentTest;

TEST_F(NotificationCenterTest, DeliversSynchronouslyInRegistrationOrderWithUserInfo)
{
    auto& center = NotificationCenter::current();
    std::vector<std::string> heard;
    auto first = center.addObserver("change", [&](const Notification& n) { heard.push_back("first " + n.userInfo["index"].dump()); });
    auto second = center.addObserver("change", [&](const Notification&) { heard.push_back("second"); });
    auto other = center.addObserver("other", [&](const Notification&) { heard.push_back("other"); });

    center.post("change", nullptr, { { "index", 2 } });
    EXPECT_THAT(heard, ElementsAre("first 2", "second"));
}

TEST_F(NotificationCenterTest, ObserverEndsWithItsToken)
{
    auto& center = NotificationCenter::current();
    int heard = 0;
    {
        auto observation = center.addObserver("change", [&](const Notification&) { ++heard; });
        center.post("change");
    }
    center.post("change");
    EXPECT_EQ(heard, 1);
}

TEST_F(NotificationCenterTest, SenderFilterAndObserveOnce)
{
    auto& center = NotificationCenter::current();
    int mine = 0;
    int once = 0;
    int senderA = 0;
    int senderB = 0;
    auto fromA = center.addObserver("pay", [&](const Notification&) { ++mine; }, &senderA);
    auto single = center.observeOnce("pay", [&](const Notification&) { ++once; });

    center.post("pay", &senderB);
    center.post("pay", &senderA);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(single.isActive());
}

TEST_F(NotificationCenterTest, HandlerMayRemoveAnotherOrAddANewObserverSafely)
{
    auto& center = NotificationCenter::current();
    int laterHeard = 0;
    int addedHeard = 0;
    NotificationCenter::Observation later;
    NotificationCenter::Observation added;
    auto first = center.addObserver("x", [&](const Notification&) {
        later.cancel();
        if (!added.isActive())
            added = center.addObserver("x", [&](const Notification&) { ++addedHeard; });
    });
    later = center.addObserver("x", [&](const Notification&) { ++laterHeard; });

    center.post("x");
    EXPECT_EQ(laterHeard, 0);
    EXPECT_EQ(addedHeard, 0);
    center.post("x");
    EXPECT_EQ(addedHeard, 1);
}
