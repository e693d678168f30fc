#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::core {

// UTF-8 text measured and cut in UTF-16 code units, the unit in which the phone's text type counts
// lengths and ranges. A character outside the Basic Multilingual Plane (an emoji, say) is two units,
// a surrogate pair, and no operation here ever separates them: a cut or a range boundary that would
// land inside a character moves so that the character is left out whole.
//
// Bytes that are not UTF-8 count as one unit each (as the replacement character that the phone would
// show for them) and are kept as they are, so cutting invalid text neither crashes nor loses bytes;
// it only never adds a broken sequence of its own.
class Utf16 {
public:
    Utf16() = delete;

    // UTF-16 units of one character: 2 above U+FFFF, else 1.
    static std::size_t unitsOf(char32_t codePoint) { return codePoint > 0xFFFF ? 2 : 1; }

    static std::size_t length(std::string_view utf8);

    // The byte offset at which the first `units` UTF-16 units end. An offset inside a surrogate pair
    // falls back to the start of that character; one past the end gives the text's byte size.
    static std::size_t byteOffset(std::string_view utf8, std::size_t units);
    // The UTF-16 units of the whole characters that end at or before byte `offset`.
    static std::size_t unitOffset(std::string_view utf8, std::size_t offset);

    // At most `units` units from the start: the whole characters that fit.
    static std::string prefix(std::string_view utf8, std::size_t units);
    // The whole characters that lie inside the UTF-16 range [location, location + length); a range
    // reaching past the end is cut to the text.
    static std::string substring(std::string_view utf8, std::size_t location, std::size_t length);
};

} // namespace platform::core
