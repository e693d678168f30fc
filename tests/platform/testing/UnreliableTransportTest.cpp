#include "platform/testing/TestEnvironment.h"
#include "platform/testing/UnreliableTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using platform::net::HttpRequest;
using platform::net::HttpResponse;
using platform::testing::EnvironmentTest;
using platform::testing::UnreliableTransport;

namespace {

// A server that answers every request at once with its address.
HttpResponse echo(const HttpRequest& request)
{
    HttpResponse response;
    response.status = 200;
    response.body = request.url;
    return response;
}

class UnreliableTransportTest : public EnvironmentTest {
protected:
    struct Sent {
        std::optional<HttpResponse> answer;
    };

    // Sends `count` requests and answers what came of each once the clock has gone `seconds` on. The
    // answers are kept where late ones can still reach them after the caller has let go.
    std::shared_ptr<std::vector<Sent>> sendMany(UnreliableTransport& transport, int count, double seconds)
    {
        auto sent = std::make_shared<std::vector<Sent>>(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            auto request = HttpRequest::get("http://server/" + std::to_string(i));
            request.timeoutSeconds = 60;
            transport.send(std::move(request), [sent, i](HttpResponse response) { (*sent)[static_cast<std::size_t>(i)].answer = std::move(response); });
        }
        env.advance(seconds);
        return sent;
    }
};

} // namespace

TEST_F(UnreliableTransportTest, OneSeedGivesTheSameFatesAndEveryRequestIsAnsweredByItsTimeOut)
{
    const UnreliableTransport::Odds odds { .late = 0.3, .failed = 0.1, .refused = 0.1, .dropped = 0.1, .longestDelay = 4 };
    UnreliableTransport first(env.environment().runLoop, echo, 42, odds);
    UnreliableTransport again(env.environment().runLoop, echo, 42, odds);
    UnreliableTransport other(env.environment().runLoop, echo, 43, odds);
    sendMany(first, 200, 0);
    sendMany(again, 200, 0);
    sendMany(other, 200, 0);
    EXPECT_EQ(first.history(), again.history());
    EXPECT_NE(first.history(), other.history());

    UnreliableTransport transport(env.environment().runLoop, echo, 7, odds);
    // On time: by the next turn. Late: within the longest delay. Dropped: a time-out at 60 seconds.
    const auto sent = sendMany(transport, 200, 0);
    int onTime = 0;
    for (const auto& each : *sent)
        onTime += each.answer.has_value();
    EXPECT_GT(onTime, 60);
    EXPECT_LT(onTime, 200);
    env.advance(odds.longestDelay);
    int failedOrRefused = 0;
    int unanswered = 0;
    for (const auto& each : *sent) {
        if (!each.answer)
            ++unanswered;
        else if (each.answer->error || each.answer->status != 200)
            ++failedOrRefused;
        else
            EXPECT_EQ(each.answer->body.rfind("http://server/", 0), 0u);
    }
    EXPECT_GT(failedOrRefused, 10);
    EXPECT_GT(unanswered, 5) << "the dropped ones wait for their time-out";
    env.advance(60);
    for (const auto& each : *sent)
        EXPECT_TRUE(each.answer.has_value());

    // Made reliable, every answer comes on time.
    transport.setUnreliable(false);
    const auto reliable = sendMany(transport, 50, 0);
    for (const auto& each : *reliable) {
        ASSERT_TRUE(each.answer.has_value());
        EXPECT_EQ(each.answer->status, 200);
    }
}
