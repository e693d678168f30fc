#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

class OneRequestAtATime;

// A change that replaces the session it is made under (a new login password, a guest's own account
// name and password): the server ends that session and answers with the token of a new one. When
// that answer is lost, or comes without the token, the change may have been made while its token is
// gone, and the stored one may be dead: only the session the change went out under can tell, and a
// screen holds one of these to ask it. What the user reads of it is one message for one outcome: the
// end of the session, or the failure, once the session has said which.
//
// Held by the screen that makes the change. Main thread only.
class ReplacedSession {
public:
    // `endedMessage`: what the user reads when the session has ended under a change whose new token
    // never came, in place of the request client's own words about an expired login.
    explicit ReplacedSession(std::string endedMessage);

    // What a change that brought no new login was about.
    struct Change {
        // The account the change was for: the login opens with it once the session has ended.
        std::string account;
        // What the user reads when the change did not go through.
        std::string failureMessage;
    };
    // Whether the session still alive shows the change made after all (a server that renamed the
    // account but kept the session), given the user record's reply: the screen then goes on as after
    // a success, and the failure is not told.
    using MadeAfterAll = std::function<bool(const nlohmann::json& record)>;

    // For the reply to the change when it brought no new login:
    // - a success without the token, or an answer that says nothing of what the server did: the user
    //   record is asked for through `action` (which sends nothing more meanwhile) under the stored
    //   session, and nothing is said until it is in. Ended, the change was made as far as anyone can
    //   know: the stored login goes at once, the login keeps the change's account, the user reads the
    //   ended message alone, and `ended` runs. Alive, or not to be had, the failure is told, unless
    //   `madeAfterAll` finds the change in the record.
    // - an expired login: the session is gone and `ended` runs; after an earlier change whose outcome
    //   stayed open, the login goes here, in the ended message. Otherwise the request client tells
    //   of the expiry, and the screen adds nothing.
    // - a refusal: the failure is told.
    void afterChange(const nlohmann::json& reply, OneRequestAtATime& action, Change change, std::function<void()> ended,
        MadeAfterAll madeAfterAll = {});

private:
    struct State;
    std::shared_ptr<State> m_state;
};
