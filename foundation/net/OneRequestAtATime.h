#pragma once

#include "foundation/net/RequestTypes.h"

#include <functional>
#include <memory>
#include <string>

// An action that changes something on the server (a claim, a save, a login, a deletion, a code
// sent): while its request is out the action does not send again, so a quick second tap neither
// applies twice nor races the first answer (a second password change, say, would be answered under a
// token the first one has just replaced). The answer or the failure opens it again, before the
// request's block runs; the block runs as usual, also when the action's owner is gone.
//
// An owner holds one per action, and sends that action's requests only through it. Main thread only.
class OneRequestAtATime {
public:
    OneRequestAtATime();
    OneRequestAtATime(const OneRequestAtATime&) = delete;
    OneRequestAtATime& operator=(const OneRequestAtATime&) = delete;

    // Whether the action's request is out now.
    bool isOut() const;

    // Posts through RequestHttpEngine unless the action's request is out; whether it was sent.
    bool post(const std::string& path, const RequestParameters& parameters, RequestResultBlock block);

    // For a request that goes its own way (an upload, say): when none is out, marks one out and gives
    // the block to hand that request, which opens the action again before it runs `block`; when one
    // is out, gives nothing and the caller sends nothing.
    RequestResultBlock take(RequestResultBlock block);

private:
    std::shared_ptr<bool> m_out;
};
