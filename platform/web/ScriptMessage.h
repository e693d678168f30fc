#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace platform::web {

// A message that a page posts to a handler registered under `name`. The body is whatever the page
// posted: text, number, object, array, boolean or null.
struct ScriptMessage {
    std::string name;
    nlohmann::json body;
    // The address of the page that posted it, as the web view showed it then ("" before any page):
    // a handler that acts for one site only checks where the message came from.
    std::string pageURL;
};

} // namespace platform::web
