#pragma once

#include "platform/testing/TestEnvironment.h"

#include <cstddef>
#include <functional>
#include <string>

// What a quick finger does to an action that changes something on the server: `tap` runs twice while
// the server holds its answers, then every answer comes. Answers how many requests of `path` the two
// taps sent, which for such an action is one.
inline std::size_t requestsOfADoubleTap(platform::testing::TestEnvironment& env, const std::string& path, const std::function<void()>& tap)
{
    auto& server = env.server();
    const auto before = server.requestsTo(path).size();
    server.setHoldsReplies(true);
    tap();
    tap();
    const auto sent = server.requestsTo(path).size() - before;
    server.setHoldsReplies(false);
    while (server.heldReplyCount() > 0)
        server.deliverHeldReply(0);
    env.pump();
    return sent;
}
