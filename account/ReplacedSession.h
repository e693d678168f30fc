#pragma once

#include "foundation/net/RequestTypes.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

class OneRequestAtATime;

// A change that replaces the session it is made under (a new login password, a guest's own account
// name and password): the server ends that session and answers with the token of a new one. When
// that answer is lost, or comes without the token, the change may have been made while its token is
// gone, and the stored one may be dead: only the session the change went out under can tell, and a
// screen holds one of these to ask it.
//
// Held by the screen that makes the change. Main thread only.
class ReplacedSession {
public:
    // `endedMessage`: what the user reads when the session has ended under a change whose new token
    // never came, in place of the request client's own words about an expired login.
    explicit ReplacedSession(std::string endedMessage);

    // For the reply to the change when it brought no new login (the screen has shown its message):
    // - a success without the token, or an answer that says nothing of what the server did: the user
    //   record is asked for through `action` (which sends nothing more meanwhile) under the stored
    //   session. Ended, the change was made as far as anyone can know: the stored login goes at once,
    //   the user reads the ended message, and `ended` runs. Alive, `lives` hears the record's reply.
    // - an expired login: the session is gone and `ended` runs; after an earlier change whose outcome
    //   stayed open, the login goes here, in the ended message.
    // - a refusal: nothing more.
    void afterChange(const nlohmann::json& reply, OneRequestAtATime& action, std::function<void()> ended, RequestResultBlock lives = {});

private:
    struct State;
    std::shared_ptr<State> m_state;
};
