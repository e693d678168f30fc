#pragma once

#include "platform/testing/FakeServer.h"

#include <string>
#include <vector>

// The answers to an action that say nothing of what the server did, each as the fake server gives it
// after its route ran: a route that changes the test's state stands for a server that carried the
// action out and whose answer then went missing. `toast` is what the screen says of it.
struct LostAnswer {
    std::string what;
    platform::testing::FakeReply reply;
    std::string toast;
};

inline std::vector<LostAnswer> lostAnswers()
{
    using platform::net::TransportError;
    using platform::testing::FakeReply;
    return {
        { "a time-out", FakeReply::transportFailure(TransportError::Kind::timedOut, "Operation timed out"), "盒子开小差啦" },
        { "a reset connection", FakeReply::transportFailure(TransportError::Kind::other, "Connection reset by peer"), "盒子开小差啦" },
        { "a 502 of a proxy", FakeReply::text("Bad Gateway", 502), "盒子开小差啦" },
        { "a 503", FakeReply::text("Service Unavailable", 503), "盒子开小差啦" },
    };
}
