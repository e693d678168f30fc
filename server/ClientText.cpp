#include "server/ClientText.h"

#include <algorithm>

namespace demo {

ClientText::Character ClientText::decode(std::string_view text, std::size_t offset)
{
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80)
        return { lead, 1 };
    // The sequence's length and the least value it may encode, which rules out overlong forms.
    std::size_t size = 0;
    char32_t least = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        size = 2, least = 0x80, value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        size = 3, least = 0x800, value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        size = 4, least = 0x10000, value = lead & 0x07;
    } else {
        return {};
    }
    if (offset + size > text.size())
        return {};
    for (std::size_t i = 1; i < size; ++i) {
        const auto next = static_cast<unsigned char>(text[offset + i]);
        if ((next & 0xC0) != 0x80)
            return {};
        value = (value << 6) | (next & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return { value, size };
}

bool ClientText::isValidUtf8(std::string_view text)
{
    for (std::size_t offset = 0; offset < text.size();) {
        const auto character = decode(text, offset);
        if (character.size == 0)
            return false;
        offset += character.size;
    }
    return true;
}

std::size_t ClientText::characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const unsigned char byte : text)
        count += (byte & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

std::size_t ClientText::utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (const unsigned char byte : text) {
        // A four-byte character is a surrogate pair; every other character one unit.
        if ((byte & 0xC0) != 0x80)
            units += (byte & 0xF8) == 0xF0 ? 2 : 1;
    }
    return units;
}

bool ClientText::isSpace(char32_t codePoint)
{
    return (codePoint >= 0x09 && codePoint <= 0x0D) || codePoint == 0x20 || codePoint == 0x85 || codePoint == 0xA0
        || codePoint == 0x1680 || (codePoint >= 0x2000 && codePoint <= 0x200A) || codePoint == 0x2028 || codePoint == 0x2029
        || codePoint == 0x202F || codePoint == 0x205F || codePoint == 0x3000;
}

bool ClientText::isBlank(std::string_view text)
{
    return trimmed(text).empty();
}

std::string ClientText::trimmed(std::string_view text)
{
    std::size_t start = text.size();
    std::size_t end = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const auto character = decode(text, offset);
        const std::size_t size = character.size == 0 ? 1 : character.size;
        if (character.size == 0 || !isSpace(character.codePoint)) {
            start = std::min(start, offset);
            end = offset + size;
        }
        offset += size;
    }
    return start < end ? std::string(text.substr(start, end - start)) : std::string();
}

std::u32string ClientText::codePoints(std::string_view text)
{
    std::u32string characters;
    for (std::size_t offset = 0; offset < text.size();) {
        const auto character = decode(text, offset);
        characters.push_back(character.size == 0 ? U'\uFFFD' : character.codePoint);
        offset += character.size == 0 ? 1 : character.size;
    }
    return characters;
}

} // namespace demo
