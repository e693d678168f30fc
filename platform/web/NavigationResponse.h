#pragma once

#include <functional>
#include <string>

namespace platform::web {

enum class NavigationResponsePolicy {
    cancel,
    allow,
};

// What a navigation received, asked about before its page is shown: a cancelled response shows
// nothing of it, and its navigation fails (WebError::interruptedByPolicy()).
struct NavigationResponse {
    std::string url;
    // The HTTP status (200, 404, ...); 0 for an address that is not an HTTP one.
    int statusCode { 0 };
    // False for the page of a frame inside the page.
    bool isForMainFrame { true };
};

// Answers a navigation response once; later calls change nothing.
using NavigationResponseDecisionHandler = std::function<void(NavigationResponsePolicy)>;

} // namespace platform::web
