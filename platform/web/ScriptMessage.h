#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace platform::web {

// A message that a page posts to a handler registered under `name`. The body is whatever the page
// posted: text, number, object, array, boolean or null.
struct ScriptMessage {
    std::string name;
    nlohmann::json body;
};

} // namespace platform::web
