#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

// A request's parameters: text keys to text values. Kept in byte order of their keys, which is the
// order in which a request is signed; numbers are formatted by the caller ("%ld").
using RequestParameters = std::map<std::string, std::string>;

// What a request hands its caller, once, on the main thread. The reply is whatever the server's body
// held, so callers must accept any kind:
// - an object: the usual envelope {"code", "msg", "data"} (or a transport failure, which has the
//   same shape);
// - an array, a text or a number: a body that was JSON but no object;
// - null: "nothing", a body that was not JSON at all (a body that is literally `null` reads the same).
// RequestHttpEngine's readers (resultIsSuccess, requestFail, dataDicWithData) accept every kind.
using RequestResultBlock = std::function<void(const nlohmann::json& reply)>;
