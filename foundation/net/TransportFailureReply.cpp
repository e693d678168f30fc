#include "foundation/net/TransportFailureReply.h"

#include <string>

namespace {

const char* kindName(platform::net::TransportError::Kind kind)
{
    using Kind = platform::net::TransportError::Kind;
    switch (kind) {
    case Kind::timedOut:
        return "timedOut";
    case Kind::cannotConnect:
        return "cannotConnect";
    case Kind::badURL:
        return "badURL";
    case Kind::tooLarge:
        return "tooLarge";
    case Kind::other:
        break;
    }
    return "other";
}

} // namespace

nlohmann::json TransportFailureReply::errorOf(const platform::net::HttpResponse& response)
{
    if (response.error)
        return { { "kind", kindName(response.error->kind) }, { "message", response.error->message } };
    return { { "kind", "badStatus" }, { "status", response.status },
        { "message", "Request failed: HTTP status " + std::to_string(response.status) } };
}

nlohmann::json TransportFailureReply::make(const platform::net::HttpResponse& response)
{
    return { { "code", code }, { "error", errorOf(response) }, { "msg", message } };
}
