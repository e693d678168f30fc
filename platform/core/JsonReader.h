#pragma once

#include <optional>
#include <string_view>

namespace platform::core {

// Reads a JSON text into nlohmann's value in one pass over the bytes, taking and refusing exactly
// what nlohmann's own parser takes and refuses, and building the same value: the same kinds of
// number (unsigned, signed, floating), a repeated key's last value, a byte-order mark skipped at the
// start, a NUL byte read as the end of the text. nlohmann's lexer copies every byte twice and keeps
// positions for its messages, which made a short server reply cost more than its request's
// preparation; replies, settings and stored files are read on every screen.
//
// Objects and arrays nested deeper than `maximumNesting` make the text unreadable, found before
// the value is built.
//
// `Json` is nlohmann::json or nlohmann::ordered_json. Any thread.
class JsonReader {
public:
    JsonReader() = delete;

    template<typename Json>
    static std::optional<Json> read(std::string_view text, int maximumNesting);
};

} // namespace platform::core
