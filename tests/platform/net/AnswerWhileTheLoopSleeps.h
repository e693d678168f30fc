#pragma once

#include "platform/core/RunLoop.h"
#include "platform/net/HttpTransport.h"

#include <chrono>
#include <optional>

// Sends `request` and lets the loop sleep between its turns, each wait far longer than any slice of
// the loop's own, so that only what the exchange itself makes ready can end one early. The answer (if
// it came within 20 waits) and the real time that passed.
struct AnswerWhileTheLoopSlept {
    std::optional<platform::net::HttpResponse> response;
    std::chrono::steady_clock::duration took;
};

inline AnswerWhileTheLoopSlept answerWhileTheLoopSleeps(platform::net::HttpTransport& transport, platform::core::RunLoop& loop,
    platform::net::HttpRequest request)
{
    AnswerWhileTheLoopSlept answer;
    transport.send(std::move(request), [&](platform::net::HttpResponse response) { answer.response = std::move(response); });
    const auto started = std::chrono::steady_clock::now();
    for (int wait = 0; wait < 20 && !answer.response; ++wait) {
        loop.waitForWork(30);
        loop.pump();
    }
    answer.took = std::chrono::steady_clock::now() - started;
    return answer;
}
