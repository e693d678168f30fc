#pragma once

#include <string_view>

namespace platform::web {

// What an HTTP user agent may be: products ("name" or "name/version", each a token) and comments in
// parentheses, one blank between each, starting with a product. A web engine keeps its own agent
// when it is given one that is not: a version with a "/" of its own, or a blank at either end, would
// leave every page request without the agent it was meant to carry. Any thread.
class UserAgentText {
public:
    UserAgentText() = delete;

    static bool isValid(std::string_view agent);
};

} // namespace platform::web
