#pragma once

#include "foundation/net/RequestTypes.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

class OneRequestAtATime;

// A change that replaces the session it is made under (a new login password, a guest's own account
// name and password): the server ends that session and answers with the token of a new one. When
// that answer is lost, or comes without the token, the change may have been made while its token is
// gone, and the stored one may be dead: only the session the change went out under can tell.
//
// Main thread only.
class ReplacedSession {
public:
    ReplacedSession() = delete;

    // Whether `reply`, which brought no new login, leaves open whether the change was made: a success
    // without the token, or an answer that says nothing of what the server did.
    static bool isOpen(const nlohmann::json& reply);

    // Asks for the user record through `action` under the stored session. When the server has ended
    // it, the change was made as far as anyone can know: the stored login goes at once, the user reads
    // `message` in place of the request client's own words about an expired login, and `ended` runs.
    // Otherwise `lives`, when given, hears the reply (a success has been stored).
    static void ask(OneRequestAtATime& action, std::string message, std::function<void()> ended, RequestResultBlock lives = {});
};
