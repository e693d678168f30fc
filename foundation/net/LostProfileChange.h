#pragma once

#include "foundation/store/BaseUserInfomation.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

class OneRequestAtATime;

// A change of the user's own record (a nickname, a binding, a verification, an account closure) that
// its reply did not confirm. A refusal is told at once. A lost answer says nothing of what the server
// did: the user record is asked for through the change's own action, which sends nothing more until
// it is in, and the screen settles by it. A record that shows the change made is the success the
// answer would have been, and the user hears nothing of the lost answer; otherwise the failure is
// told then, once.
//
// Main thread only.
class LostProfileChange {
public:
    LostProfileChange() = delete;

    using ShowsTheChange = std::function<bool(const BaseUserInfomation& user)>;

    // `failureMessage`: what the screen says of `reply` as a failure. `made` runs when the record asked
    // for after a lost answer shows the change (`showsTheChange` of the stored user record). A record
    // that says the login has lapsed adds no word of its own to the request client's.
    static void settle(const nlohmann::json& reply, OneRequestAtATime& action, std::string failureMessage,
        ShowsTheChange showsTheChange, std::function<void()> made);
};
