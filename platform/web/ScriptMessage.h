#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace platform::web {

// A message that a page posts to a handler registered under `name`. The body is whatever the page
// posted: text, number, object, array, boolean or null.
struct ScriptMessage {
    std::string name;
    nlohmann::json body;
    // The address of the page that posted it, as the web view showed it then ("" before any page),
    // and the origin of the frame in it that posted it ("scheme://host[:port]", "null" when opaque):
    // the page's own for its main frame, another's for a frame of another site inside the page. A
    // handler that acts for one site only checks both.
    std::string pageURL;
    std::string frameOrigin;
};

} // namespace platform::web
