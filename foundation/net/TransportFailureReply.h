#pragma once

#include "platform/net/HttpTransport.h"

#include <nlohmann/json.hpp>

// What a caller receives when the exchange itself failed (no connection, a time-out, an HTTP status
// outside 200-299, any other transport error): exactly {"code": "-1", "error": {...}, "msg":
// "盒子开小差啦"}. The error object says what went wrong for developers:
// {"kind": "cannotConnect" | "timedOut" | "badURL" | "tooLarge" | "other" | "badStatus", "message":
// text}, with "status" (the HTTP status) when an answer did arrive. "tooLarge" is a body over the
// request's limit (8 MB for the API): no reply is worth holding that much.
class TransportFailureReply {
public:
    TransportFailureReply() = delete;

    static constexpr char code[] = "-1";
    static constexpr char message[] = "盒子开小差啦";

    static nlohmann::json make(const platform::net::HttpResponse& response);
    static nlohmann::json errorOf(const platform::net::HttpResponse& response);
};
