#pragma once

#include "foundation/net/RequestTypes.h"

#include <functional>
#include <memory>
#include <string>

// An action that changes something on the server (a claim, a save, a login, a deletion, a code
// sent): while its request is out the action does not send again, so a quick second tap neither
// applies twice nor races the first answer (a second password change, say, would be answered under a
// token the first one has just replaced). The answer or the failure opens it again, before the
// request's block runs; the block runs as usual, also when the action's owner is gone. A reply that a
// log-out or another login made void opens it too, and reaches only the `dropped` block.
//
// An owner holds one per action, and sends that action's requests only through it. One action holds
// no other: a list whose rows act each on their own item holds a OneRequestPerItem, so that one row's
// request on its way leaves the other rows free. Main thread only.
class OneRequestAtATime {
public:
    OneRequestAtATime();
    OneRequestAtATime(const OneRequestAtATime&) = delete;
    OneRequestAtATime& operator=(const OneRequestAtATime&) = delete;

    // Whether the action's request is out now.
    bool isOut() const;

    // Posts through RequestHttpEngine unless the action's request is out; whether it was sent.
    bool post(const std::string& path, const RequestParameters& parameters, RequestResultBlock block, RequestDroppedBlock dropped = {});

    // What hands a request that goes its own way (an upload, say): each of the two opens the action
    // again before it runs the owner's own.
    struct Completions {
        RequestResultBlock block;
        RequestDroppedBlock dropped;

        explicit operator bool() const { return static_cast<bool>(block); }
    };
    // When none is out, marks one out and gives what to hand that request; when one is out, gives
    // nothing and the caller sends nothing.
    Completions take(RequestResultBlock block, RequestDroppedBlock dropped = {});

    // After an answer that was lost, the action may have been carried out: while the owner asks the
    // server what it holds (a list, a record, through a request of its own), the action stays closed,
    // so that a second tap cannot act twice. Marks the action out and gives what opens it again, to
    // run once the answer that settles it is in; gives nothing when the action is out already.
    std::function<void()> hold();

private:
    std::shared_ptr<bool> m_out;
};
