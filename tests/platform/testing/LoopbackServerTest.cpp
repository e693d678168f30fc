#include "platform/testing/LoopbackServer.h"

#include <gtest/gtest.h>

#include <memory>

using platform::testing::LoopbackServer;

TEST(LoopbackServerTest, AnswersOnTheLoopbackPortItReports)
{
    LoopbackServer loopback;
    loopback.server().Get("/hello", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hi", "text/plain");
    });
    EXPECT_GT(loopback.port(), 0);
    EXPECT_EQ(loopback.baseURL(), "http://127.0.0.1:" + std::to_string(loopback.port()));

    httplib::Client client(loopback.baseURL());
    const auto result = client.Get("/hello");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "hi");
}

TEST(LoopbackServerTest, TwoServersGetTheirOwnPorts)
{
    LoopbackServer first;
    LoopbackServer second;
    EXPECT_NE(first.port(), second.port());
}

TEST(LoopbackServerTest, StopsListeningWhenDestroyed)
{
    auto loopback = std::make_unique<LoopbackServer>();
    const std::string baseURL = loopback->baseURL();
    loopback.reset();

    httplib::Client client(baseURL);
    client.set_connection_timeout(1);
    EXPECT_FALSE(client.Get("/"));
}
