#pragma once

#include "platform/core/RunLoop.h"
#include "platform/net/HttpTransport.h"
#include "platform/testing/SeededRandom.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing {

// A transport in front of a server that answers every request at once (`answer`), which gives each
// answer the fate an unreliable network would, drawn from a seed: on time, late, failed before any
// answer came, refused by the server (status 500), or dropped, so that only the request's own
// time-out ends it. Late and dropped answers wait on the run loop's clock, so a test's manual clock
// brings them. The same seed and the same requests give the same fates.
//
// Main thread only, like the replies it delivers.
class UnreliableTransport final : public net::HttpTransport {
public:
    // The share of requests that meet each fate; the rest are answered on time.
    struct Odds {
        double late { 0.2 };
        double failed { 0.05 };
        double refused { 0.04 };
        double dropped { 0.03 };
        // The longest a late answer waits, in seconds.
        double longestDelay { 4 };
    };
    using Answer = std::function<net::HttpResponse(const net::HttpRequest&)>;

    UnreliableTransport(std::shared_ptr<core::RunLoop> runLoop, Answer answer, std::uint64_t seed, Odds odds);

    void send(net::HttpRequest request, Completion completion) override;
    // Answered on time: a synchronous load is the caller's own wait.
    net::HttpResponse sendAndWait(net::HttpRequest request) override { return m_answer(request); }

    // While off, every answer comes on time (a test's own set-up, say).
    void setUnreliable(bool unreliable) { m_unreliable = unreliable; }
    // Each request sent so far with its fate, one line each, for a report.
    const std::vector<std::string>& history() const { return m_history; }

private:
    std::shared_ptr<core::RunLoop> m_runLoop;
    Answer m_answer;
    SeededRandom m_random;
    Odds m_odds;
    bool m_unreliable { true };
    std::vector<std::string> m_history;
};

} // namespace platform::testing
