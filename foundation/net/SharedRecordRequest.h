#pragma once

#include "foundation/net/RequestTypes.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

// A record or setting that the server sends and that the app reads where it uses it (the feature
// switches, the app information, the agreements, the captcha switch), never from a copy taken before
// it came. Whoever needs it before it has come waits for the request already on its way, or asks for
// it when none is; so a request that failed is asked again by the next that needs it, and nobody acts
// on a default that the server's answer may contradict. Replies are stored in the order they were
// asked for: a late answer to an older request does not undo a newer one.
//
// Main thread only.
class SharedRecordRequest {
public:
    struct Setup {
        std::string path;
        // The request's own fields, read at each ask; none when empty.
        std::function<RequestParameters()> parameters;
        // Stores what a reply brings; answers whether it stored anything.
        std::function<bool(const nlohmann::json& reply)> store;
        // Whether the record is there to be read.
        std::function<bool()> hasArrived;
    };

    // Whether a wait that ends without the record tells the user.
    enum class Failure {
        // The failed reply's message shows (once, however many wait on it): an action the user
        // asked for did not happen.
        told,
        // Nothing shows: what waited was no action of the user's (a screen filling in a record).
        quiet,
    };

    explicit SharedRecordRequest(Setup setup);

    // Asks now, whatever is stored (the launch, a screen that shows the newest). `replied` hears the
    // reply once it was stored. `callerTellsFailure`: the caller shows a failed reply itself, so those
    // who wait on this request show nothing more.
    void ask(RequestResultBlock replied = {}, bool callerTellsFailure = false);

    // Runs `then` once the record is there: before returning when it is, else when the request on its
    // way (or one asked now, when none is) has brought it. When every request on its way has failed,
    // `failed` runs instead, and the next need asks again.
    void whenArrived(std::function<void()> then, Failure failure = Failure::told, std::function<void()> failed = {});

    bool hasArrived() const;
    // A request is on its way.
    bool isAsking() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
