#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace demo {

// What the server asks of text that clients send: well-formed UTF-8 before anything is kept or
// answered with it, and a few measures of it. The counts assume well-formed text.
class ClientText {
public:
    ClientText() = delete;

    // No stray continuation byte, cut or overlong sequence, surrogate or value above U+10FFFF.
    static bool isValidUtf8(std::string_view text);
    // Characters (code points).
    static std::size_t characterCount(std::string_view text);
    // Units of UTF-16, as the app counts a text's length.
    static std::size_t utf16Length(std::string_view text);
    // Whether nothing of the text would show: it is empty or only white space and line breaks
    // (the ASCII ones, U+0085, and every Unicode space, line and paragraph separator).
    static bool isBlank(std::string_view text);
    // The text without white space and line breaks at either end, as the app trims a number it checks.
    static std::string trimmed(std::string_view text);
    // Its characters; a byte that begins no well-formed one reads as U+FFFD.
    static std::u32string codePoints(std::string_view text);

private:
    struct Character {
        char32_t codePoint { 0 };
        std::size_t size { 0 }; // 0 for a byte that begins no well-formed character
    };
    static Character decode(std::string_view text, std::size_t offset);
    static bool isSpace(char32_t codePoint);
};

} // namespace demo
