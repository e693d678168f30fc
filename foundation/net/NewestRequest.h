#pragma once

#include "foundation/net/RequestTypes.h"

#include <memory>

// Lets through only the replies that still matter when a list or page asks the server again before
// an earlier answer came: the reply to the newest request, and to requests that go with it (further
// pages of the list it loads). A reply to a request that a newer one has superseded is dropped whole,
// its failure toast with it, so a slow old answer never overwrites a newer one nor is laid out in a
// state it was not asked for.
//
// The owner (a screen or view) keeps one per series of requests and wraps each request's block:
//
//     RequestHttpEngine::httpPOSTWithUrl("game/index", {}, m_indexRequest.startNew([this](const auto& reply) {
//         ... // runs only while this is still the newest request and its owner lives
//     }));
//
// Destroying it drops every outstanding reply, so a wrapped block may use its owner plainly. Main
// thread only.
class NewestRequest {
public:
    // Wraps the block of a request that supersedes every request sent so far.
    RequestResultBlock startNew(RequestResultBlock block);
    // Wraps the block of a request that belongs with the newest one: it runs unless a later
    // startNew() came first. Before any startNew() it starts the series itself.
    RequestResultBlock joinNewest(RequestResultBlock block);
    // Drops the replies of every request sent so far, as a log-out or a closed screen would want.
    void supersedeAll();

private:
    // Stands for the newest series; replacing it lets every older reply go unheard.
    std::shared_ptr<const int> m_series;
};
