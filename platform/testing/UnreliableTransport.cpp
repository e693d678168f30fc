#include "platform/testing/UnreliableTransport.h"

#include <cstdio>

namespace platform::testing {

namespace {

net::HttpResponse failure(net::TransportError::Kind kind, std::string message)
{
    net::HttpResponse response;
    response.error = net::TransportError { kind, std::move(message) };
    return response;
}

} // namespace

UnreliableTransport::UnreliableTransport(std::shared_ptr<core::RunLoop> runLoop, Answer answer, std::uint64_t seed, Odds odds)
    : m_runLoop(std::move(runLoop))
    , m_answer(std::move(answer))
    , m_random(seed)
    , m_odds(odds)
{
}

void UnreliableTransport::send(net::HttpRequest request, Completion completion)
{
    const double timeout = request.timeoutSeconds;
    net::HttpResponse response = m_answer(request);
    const double draw = m_unreliable ? m_random.unit() : 1;
    double delay = 0;
    std::string fate = "on time";
    double threshold = m_odds.dropped;
    if (draw < threshold) {
        response = failure(net::TransportError::Kind::timedOut, "The request timed out.");
        delay = timeout;
        fate = "dropped";
    } else if (draw < (threshold += m_odds.failed)) {
        response = failure(net::TransportError::Kind::cannotConnect, "Could not connect to the server.");
        fate = "failed";
    } else if (draw < (threshold += m_odds.refused)) {
        response = net::HttpResponse();
        response.status = 500;
        response.body = "<html><body>500 Internal Server Error</body></html>";
        fate = "refused";
    } else if (draw < (threshold += m_odds.late)) {
        delay = m_random.between(0.1, m_odds.longestDelay);
        char text[32];
        std::snprintf(text, sizeof text, "late by %.1f s", delay);
        fate = text;
    }
    m_history.push_back(request.url + ": " + fate);
    auto deliver = [completion = std::move(completion), response = std::move(response)]() mutable {
        completion(std::move(response));
    };
    if (delay > 0)
        m_runLoop->schedule(delay, std::move(deliver));
    else
        m_runLoop->post(std::move(deliver));
}

} // namespace platform::testing
