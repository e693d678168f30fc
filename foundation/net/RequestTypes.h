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
//
// A reply counts only for the login its request went out under: when a log-out or another login
// came meanwhile, the block of an action is not called at all (see RequestDroppedBlock), and a read is
// asked again under the login stored now, whose reply the block then hears.
using RequestResultBlock = std::function<void(const nlohmann::json& reply)>;

// What the owner of an action hears, in place of its block, when the reply came for a login that is
// no longer the stored one: nothing of the reply, only that the request is over. For what the owner
// keeps about its action (an action in flight, a "sending" state), never for screens: what was asked
// belongs to an account the user has left. A request that gives one is an action and is never sent
// again by the request road; a read gives none.
using RequestDroppedBlock = std::function<void()>;

// What the owner of a read may hear, in place of its block, when the read ends without an answer: a
// read of a login's own data (LoginBoundReads) is neither sent nor asked again while nobody is logged
// in. For what the owner keeps about its request (an action held closed until the read is in), never
// to show anything: a screen follows the change of login itself.
struct RequestUnansweredBlock {
    std::function<void()> run;
};
