#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform::core {

// The one way JSON from outside the process is read and the one way JSON is written out, for every
// source: server replies, the settings and keychain files, the bundle settings, script-message
// bodies, fixtures. Reading a value, copying it and writing it out recurse once per level, so a text
// nested deeper than anything real needs would overflow the stack of whoever touched it: such a text
// is refused while it is being parsed, before the value is built, and a value nested that deep is
// never written.
//
// Any thread.
class SafeJson {
public:
    SafeJson() = delete;

    // Objects and arrays nested deeper than this make a text unreadable and a value unwritable.
    static constexpr int maximumNesting = 512;

    // The value of a whole text, whatever its kind at the top; nothing when the text is not JSON or
    // nests too deep.
    static std::optional<nlohmann::json> parse(std::string_view text);
    static std::optional<nlohmann::ordered_json> parseOrdered(std::string_view text);

    // How deeply the value nests (a scalar 0, an empty object 1), counted without recursion.
    static int nesting(const nlohmann::json& value);
    static int nesting(const nlohmann::ordered_json& value);

    // The value as text (indented by `indent` spaces, or on one line when negative); bytes that are
    // not valid UTF-8 are written as U+FFFD. Nothing for a value that nests too deep.
    static std::optional<std::string> write(const nlohmann::json& value, int indent = -1);
    static std::optional<std::string> write(const nlohmann::ordered_json& value, int indent = -1);
};

} // namespace platform::core
