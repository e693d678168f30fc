#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::core {

// Positions in UTF-8 text counted in UTF-16 code units, as the phone's text type counts them: a
// character outside the basic plane (an emoji) is two units, every other character one.
class Utf16 {
public:
    Utf16() = delete;

    // The text with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD,
    // so layout engines and the counts below agree on what a character is.
    static std::string sanitized(std::string_view utf8);
    static bool isValid(std::string_view utf8);

    // The length in UTF-16 code units.
    static std::size_t length(std::string_view utf8);
    // The byte offset of the first character that starts at or after UTF-16 position `index`; an index
    // inside a surrogate pair moves to the next character, one past the end gives the text's size.
    static std::size_t byteOffset(std::string_view utf8, std::size_t index);
    // The UTF-16 position of the character that holds byte `offset` (a byte inside a character counts
    // as its start); past the end gives the length.
    static std::size_t index(std::string_view utf8, std::size_t offset);
};

} // namespace platform::core
