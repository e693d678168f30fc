#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::core {

// Reading UTF-8 text one character at a time. Text from outside (the server, the user, a file) may
// hold bytes that are not UTF-8; they never stop a reader: each such byte reads as one
// replacement character of one byte, and reading goes on with the next byte.
class Unicode {
public:
    Unicode() = delete;

    static constexpr char32_t replacementCharacter = 0xFFFD;

    struct Character {
        char32_t codePoint { replacementCharacter };
        // Bytes taken from the text: 1 to 4; 0 only at or past the end.
        std::size_t size { 0 };
        // False for a byte that begins no well-formed sequence (overlong forms, surrogates, values
        // above U+10FFFF and cut sequences included).
        bool valid { false };
    };

    // The character whose encoding begins at byte `offset`.
    static Character decode(std::string_view utf8, std::size_t offset);
    static bool isValidUtf8(std::string_view utf8);
    // The text with every byte that begins no well-formed character replaced by U+FFFD, so that a
    // layout engine and the UTF-16 counts agree on what a character is. Lengths stay as they were.
    static std::string sanitized(std::string_view utf8);

    // White space and line breaks as the phone's text type trims them: tab to carriage return,
    // U+0085 and every Unicode space, line and paragraph separator.
    static bool isWhitespaceOrNewline(char32_t codePoint);
    // A character of "\\w" as the phone's pattern engine reads it: letters, combining marks, decimal
    // digits, letter numbers, connector punctuation and the two joiners. So "例" is one, but "。",
    // "×" or an emoji is not.
    static bool isWordCharacter(char32_t codePoint);
    // `utf8` without such characters at either end.
    static std::string_view trimmingWhitespaceAndNewlines(std::string_view utf8);
};

} // namespace platform::core
