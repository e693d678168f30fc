// The codes the server keeps for everyone: one client, whatever devices it names, asks only so many of
// them an hour from its address, so that it cannot spend them for every other client.

#include "server/areas/DemoVerification.h"
#include "tests/server/DemoServerFixture.h"

#include <gtest/gtest.h>

using namespace demo_test;

TEST(DemoVerification, AnAddressAsksOnlySoManyCodesAnHourAndOthersGoOnGettingTheirs)
{
    ManualClock time;
    demo::DemoVerification verification(fixtures, true, time.clock());
    const auto send = [&](const std::string& target, const std::string& address) {
        if (!verification.maySend(target, address))
            return false;
        verification.keep({ "5", target, "", "" }, "123456", "", address);
        return true;
    };
    std::size_t sent = 0;
    for (int i = 0; i < 1000; ++i)
        sent += send("1380000" + std::to_string(1000 + i), "127.0.0.1") ? 1 : 0;
    EXPECT_EQ(sent, demo::DemoVerification::sendsPerAddressPerHour);
    EXPECT_TRUE(send("13900139000", "127.0.0.2"));
    time.advance(std::chrono::hours(1));
    EXPECT_TRUE(send("13900139001", "127.0.0.1"));
}
