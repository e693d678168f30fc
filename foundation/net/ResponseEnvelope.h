#pragma once

#include "platform/core/SafeJson.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// The server's reply: a JSON object {"code", "msg", "data"}. "code" may come as a number or as
// text and is always compared as text: "200" is success, "1002" and "1003" say the login is no
// longer valid. The readers accept any value, as replies come in any shape.
class ResponseEnvelope {
public:
    ResponseEnvelope() = delete;

    static constexpr char successCode[] = "200";

    // Objects and arrays nested deeper than this make a body unreadable.
    static constexpr int maximumNesting = platform::core::SafeJson::maximumNesting;

    // A body read as JSON with any value allowed at the top (an object, an array, a text, a number);
    // null ("nothing") when the body is not JSON or nests more than maximumNesting levels.
    static nlohmann::json read(std::string_view body);

    // The reply's "data", where it lies in the reply (no copy): null when the entry is missing or the
    // reply is no object. Valid while the reply is.
    static const nlohmann::json& data(const nlohmann::json& reply);
    // The same, but only from a reply that succeeded: a failed reply's "data" (a list that came with
    // code 500, say) is nothing a list may show. Null for every other reply.
    static const nlohmann::json& successData(const nlohmann::json& reply);

    // The text form of "code" / "msg": a number as its decimal text; "" when the entry is missing or
    // null, or the reply is no object.
    static std::string code(const nlohmann::json& reply);
    static std::string msg(const nlohmann::json& reply);

    // An object whose code is "200".
    static bool isSuccess(const nlohmann::json& reply);
    // An object whose code is "1002" or "1003".
    static bool isLoginExpired(const nlohmann::json& reply);
    // A reply that does not say what the server did: the transport failure (no connection, a time-out,
    // a connection reset, a status outside 200-299, whose code is "-1") or a body without a code. An
    // action answered so may well have been carried out; only the server can tell.
    static bool isOutcomeUnknown(const nlohmann::json& reply);
};
