#include "platform/core/Utf16.h"

#include <cstdint>

namespace platform::core {

namespace {

// The length of the well-formed UTF-8 sequence at `position`, or 0 when the byte there starts none.
std::size_t sequenceLength(std::string_view text, std::size_t position)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[position + i]); };
    const auto remaining = text.size() - position;
    const auto lead = byte(0);
    const auto isContinuation = [&](std::size_t i) { return i < remaining && (byte(i) & 0xC0) == 0x80; };

    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return isContinuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!isContinuation(1) || !isContinuation(2))
            return 0;
        // No overlong forms and no encoded surrogates.
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!isContinuation(1) || !isContinuation(2) || !isContinuation(3))
            return 0;
        // No overlong forms and nothing past U+10FFFF.
        if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

// UTF-16 units of a sequence of `bytes` UTF-8 bytes; an ill-formed byte counts as one.
std::size_t unitsOf(std::size_t bytes) { return bytes == 4 ? 2 : 1; }

// Walks the text character by character; an ill-formed byte is a character of its own.
template<typename Visit>
void forEachCharacter(std::string_view text, Visit visit)
{
    std::size_t position = 0;
    while (position < text.size()) {
        auto length = sequenceLength(text, position);
        if (!visit(position, length == 0 ? std::size_t { 1 } : length, length != 0))
            return;
        position += length == 0 ? 1 : length;
    }
}

} // namespace

std::string Utf16::sanitized(std::string_view utf8)
{
    std::string result;
    result.reserve(utf8.size());
    forEachCharacter(utf8, [&](std::size_t position, std::size_t length, bool wellFormed) {
        if (wellFormed)
            result.append(utf8.substr(position, length));
        else
            result.append("\xEF\xBF\xBD");
        return true;
    });
    return result;
}

bool Utf16::isValid(std::string_view utf8)
{
    bool valid = true;
    forEachCharacter(utf8, [&](std::size_t, std::size_t, bool wellFormed) { return valid = wellFormed; });
    return valid;
}

std::size_t Utf16::length(std::string_view utf8)
{
    std::size_t units = 0;
    forEachCharacter(utf8, [&](std::size_t, std::size_t length, bool) {
        units += unitsOf(length);
        return true;
    });
    return units;
}

std::size_t Utf16::byteOffset(std::string_view utf8, std::size_t index)
{
    std::size_t units = 0;
    std::size_t found = utf8.size();
    forEachCharacter(utf8, [&](std::size_t position, std::size_t length, bool) {
        if (units >= index) {
            found = position;
            return false;
        }
        units += unitsOf(length);
        return true;
    });
    return found;
}

std::size_t Utf16::index(std::string_view utf8, std::size_t offset)
{
    std::size_t units = 0;
    forEachCharacter(utf8, [&](std::size_t position, std::size_t length, bool) {
        if (position + length > offset)
            return false;
        units += unitsOf(length);
        return true;
    });
    return units;
}

} // namespace platform::core
