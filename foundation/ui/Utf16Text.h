#pragma once

#include "foundation/store/Text.h"

#include <cstddef>
#include <string>

// The app's one way to measure and cut text for length limits and ranges: in UTF-16 code units, as
// the phone's text counts, never splitting a character (an emoji is two units and is kept or left
// out whole). No text counts as the empty text. Bytes that are not UTF-8 count one unit each and are
// kept as they are.
class Utf16Text {
public:
    Utf16Text() = delete;

    static std::size_t length(const Text& text);
    // At most `units` units from the start.
    static std::string prefix(const Text& text, std::size_t units);
    // The whole characters inside the unit range [location, location + length), cut to the text.
    static std::string substring(const Text& text, std::size_t location, std::size_t length);

    // Between a UTF-16 offset and a UTF-8 byte offset; an offset inside a character falls back to
    // that character's start.
    static std::size_t byteOffset(const Text& text, std::size_t units);
    static std::size_t unitOffset(const Text& text, std::size_t byteOffset);
    // The whole first and last characters ("" for no text); an emoji is one character of two units.
    static std::string firstCharacter(const Text& text);
    static std::string lastCharacter(const Text& text);
};
