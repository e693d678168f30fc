#pragma once

#include "platform/core/RunLoop.h"
#include "platform/net/HttpTransport.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing {

// A request as the fake server saw it, with its form fields decoded.
struct FakeRequest {
    net::HttpRequest::Method method { net::HttpRequest::Method::get };
    std::string url;
    std::string path;
    std::string query;
    net::Headers headers;
    net::FormFields fields;
    std::optional<net::MultipartFile> file;
    // The bytes of a raw POST (see HttpRequest::rawPost).
    std::optional<std::string> body;

    bool hasField(const std::string& name) const;
    // The first value of `name`, or "" when it was not sent.
    std::string field(const std::string& name) const;
    std::map<std::string, std::string> fieldMap() const;
};

struct FakeReply {
    int status { 200 };
    std::string body;
    net::Headers headers;
    std::optional<net::TransportError> failure;

    static FakeReply json(const nlohmann::json& body);
    static FakeReply text(std::string body, int status = 200);
    static FakeReply bytes(std::string body, std::string contentType);
    static FakeReply transportFailure(net::TransportError::Kind kind = net::TransportError::Kind::cannotConnect,
        std::string message = "Could not connect to the server.");
};

// An in-process HttpTransport for tests: routes by path, records every request, and delivers each
// reply through the main run loop like the real transport. One per test.
class FakeServer final : public net::HttpTransport {
public:
    using Handler = std::function<FakeReply(const FakeRequest&)>;

    explicit FakeServer(std::shared_ptr<core::RunLoop> runLoop);

    // `path` matches a request whose URL path equals it or ends with "/" + path. A later route for
    // the same path replaces the earlier one. Unrouted requests get status 404.
    void route(const std::string& path, Handler handler);
    void route(const std::string& path, FakeReply reply);

    void send(net::HttpRequest request, Completion completion) override;
    // The held replies: a request whose answer has yet to come.
    std::size_t requestsInFlight() const override { return m_held.size(); }

    const std::vector<FakeRequest>& requests() const { return m_requests; }
    std::vector<FakeRequest> requestsTo(const std::string& path) const;
    const FakeRequest* lastRequestTo(const std::string& path) const;
    void clearRequests() { m_requests.clear(); }

    // Held replies wait until a test delivers them, in any order. The forms with a path count only
    // the replies to requests of that path (as `route` matches it), so that other screens' requests
    // do not shift the indexes.
    void setHoldsReplies(bool holds) { m_holdsReplies = holds; }
    // Holds only the replies to requests of `path` (as `route` matches it); the rest come as usual.
    void setHoldsReplies(const std::string& path, bool holds);
    std::size_t heldReplyCount() const { return m_held.size(); }
    std::size_t heldReplyCount(const std::string& path) const;
    void deliverHeldReply(std::size_t index);
    void deliverHeldReply(const std::string& path, std::size_t index);

private:
    static bool matches(const std::string& route, const std::string& path);
    // Records the request and answers it from the routes; `path` receives its URL path.
    net::HttpResponse answer(const net::HttpRequest& request, std::string& path);

    std::shared_ptr<core::RunLoop> m_runLoop;
    std::vector<std::pair<std::string, Handler>> m_routes;
    std::vector<FakeRequest> m_requests;
    bool m_holdsReplies { false };
    std::vector<std::string> m_heldPaths;
    struct HeldReply {
        std::string path;
        std::function<void()> deliver;
    };
    std::vector<HeldReply> m_held;
};

} // namespace platform::testing
