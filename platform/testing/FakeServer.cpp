/*
 * Stands in for the network in a test by answering requests from a table of routes. send records
 * the request and works out its reply at once, through answer, then wraps the reply in a function
 * that posts the completion to the run loop. That function either runs right away or joins the
 * held replies, from which a test releases it later. Routes, held paths and lookups of past
 * requests all compare paths through matches, so one short path means the same in each of them.
 */
#include "platform/testing/FakeServer.h"

#include "platform/net/Url.h"

#include <algorithm>

namespace platform::testing {

// Names are compared exactly, case included. Unlike field, this tells a field sent empty from one
// not sent.
bool FakeRequest::hasField(const std::string& name) const
{
    return std::any_of(fields.begin(), fields.end(), [&](const auto& field) { return field.first == name; });
}

std::string FakeRequest::field(const std::string& name) const
{
    for (const auto& [key, value] : fields) {
        if (key == name)
            return value;
    }
    return {};
}

std::map<std::string, std::string> FakeRequest::fieldMap() const
{
    // emplace leaves an existing key alone, so of a=1 and a=2 the map keeps 1, the same value that
    // field gives.
    std::map<std::string, std::string> map;
    for (const auto& [key, value] : fields)
        map.emplace(key, value);
    return map;
}

FakeReply FakeReply::json(const nlohmann::json& body)
{
    FakeReply reply;
    reply.body = body.dump();
    reply.headers = { { "Content-Type", "application/json" } };
    return reply;
}

FakeReply FakeReply::text(std::string body, int status)
{
    FakeReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.headers = { { "Content-Type", "text/plain" } };
    return reply;
}

FakeReply FakeReply::bytes(std::string body, std::string contentType)
{
    FakeReply reply;
    reply.body = std::move(body);
    reply.headers = { { "Content-Type", std::move(contentType) } };
    return reply;
}

FakeReply FakeReply::transportFailure(net::TransportError::Kind kind, std::string message)
{
    FakeReply reply;
    // Replaces the default 200: a transport failure has no HTTP status.
    reply.status = 0;
    reply.failure = net::TransportError { kind, std::move(message) };
    return reply;
}

FakeServer::FakeServer(std::shared_ptr<core::RunLoop> runLoop)
    : m_runLoop(std::move(runLoop))
{
}

bool FakeServer::matches(const std::string& route, const std::string& path)
{
    if (route == path)
        return true;
    // The slash makes the match begin at a whole path segment: "claim" becomes "/claim", which
    // matches "/api/claim" but not "/reclaim".
    const std::string suffix = route.starts_with('/') ? route : "/" + route;
    return path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void FakeServer::route(const std::string& path, Handler handler)
{
    // Only a route of the very same text is replaced. The new one goes to the end of the list, and
    // so is tried before all older ones.
    std::erase_if(m_routes, [&](const auto& existing) { return existing.first == path; });
    m_routes.emplace_back(path, std::move(handler));
}

void FakeServer::route(const std::string& path, FakeReply reply)
{
    route(path, [reply](const FakeRequest&) { return reply; });
}

net::HttpResponse FakeServer::answer(const net::HttpRequest& request, std::string& path)
{
    FakeRequest seen;
    seen.method = request.method;
    seen.url = request.url;
    seen.headers = request.headers;
    seen.fields = request.form;
    seen.file = request.file;
    seen.body = request.body;
    // A URL that does not parse is still recorded, with an empty path and query.
    if (auto parts = net::Url::parse(request.url)) {
        seen.path = parts->path;
        seen.query = parts->query;
    }
    // Recorded before the handler runs, so a handler that looks at the requests finds its own
    // among them, as the last.
    m_requests.push_back(seen);
    path = seen.path;

    FakeReply reply = FakeReply::text("not found", 404);
    // Newest first: when both "claim" and "/api/claim" fit the path, the one routed later answers.
    for (auto route = m_routes.rbegin(); route != m_routes.rend(); ++route) {
        if (matches(route->first, seen.path)) {
            // A handler may route its own path anew (fail once, then answer); the copy keeps it alive
            // while it runs.
            const Handler handler = route->second;
            reply = handler(seen);
            break;
        }
    }

    net::HttpResponse response;
    response.status = reply.status;
    response.headers = reply.headers;
    response.body = reply.body;
    response.error = reply.failure;
    // As the real transport does: an answer over the request's limit never reaches the caller.
    if (!response.error && response.body.size() > request.maximumBodyBytes)
        response = net::HttpResponse { 0, {}, {}, net::TransportError { net::TransportError::Kind::tooLarge, "too large" } };
    return response;
}

void FakeServer::send(net::HttpRequest request, Completion completion)
{
    std::string path;
    // The handler runs now, even for a reply that will be held: holding delays the delivery, not
    // the answer, so routing the path anew does not change a reply already held.
    auto response = answer(request, path);
    // The function shares ownership of the run loop, so a held reply can still be posted whenever
    // it is released.
    auto deliver = [runLoop = m_runLoop, completion = std::move(completion), response = std::move(response)]() mutable {
        runLoop->post([completion = std::move(completion), response = std::move(response)]() mutable {
            completion(std::move(response));
        });
    };
    const bool heldPath = std::any_of(m_heldPaths.begin(), m_heldPaths.end(), [&](const std::string& held) { return matches(held, path); });
    if (m_holdsReplies || heldPath)
        m_held.push_back({ std::move(path), std::move(deliver) });
    else
        deliver();
}

void FakeServer::setHoldsReplies(const std::string& path, bool holds)
{
    // Erasing first keeps a path from being listed twice. Ending the hold affects later requests
    // only; replies already held stay until they are delivered.
    std::erase(m_heldPaths, path);
    if (holds)
        m_heldPaths.push_back(path);
}

std::vector<FakeRequest> FakeServer::requestsTo(const std::string& path) const
{
    std::vector<FakeRequest> found;
    std::copy_if(m_requests.begin(), m_requests.end(), std::back_inserter(found),
        [&](const FakeRequest& request) { return matches(path, request.path); });
    return found;
}

// The pointer leads into the list of requests, so it holds only until the next request is recorded
// or the list is cleared.
const FakeRequest* FakeServer::lastRequestTo(const std::string& path) const
{
    for (auto request = m_requests.rbegin(); request != m_requests.rend(); ++request) {
        if (matches(path, request->path))
            return &*request;
    }
    return nullptr;
}

void FakeServer::deliverHeldReply(std::size_t index)
{
    if (index >= m_held.size())
        return;
    // Taken out of the list before it runs, so that the list is already settled whatever the
    // delivery sets off. Later replies move down by one index.
    auto deliver = std::move(m_held[index].deliver);
    m_held.erase(m_held.begin() + static_cast<std::ptrdiff_t>(index));
    deliver();
}

std::size_t FakeServer::heldReplyCount(const std::string& path) const
{
    return static_cast<std::size_t>(
        std::count_if(m_held.begin(), m_held.end(), [&](const HeldReply& held) { return matches(path, held.path); }));
}

void FakeServer::deliverHeldReply(const std::string& path, std::size_t index)
{
    for (std::size_t at = 0; at < m_held.size(); ++at) {
        // The index counts down on matching paths only. With /a, /b and /a held, index 1 of "/a"
        // drops to 0 at the first, skips /b, and delivers the entry at 2. Too large an index
        // delivers nothing.
        if (matches(path, m_held[at].path) && index-- == 0) {
            deliverHeldReply(at);
            return;
        }
    }
}

} // namespace platform::testing
