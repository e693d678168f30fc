#include "platform/core/Unicode.h"

#include <glib.h>

namespace platform::core {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

Unicode::Character Unicode::decode(std::string_view utf8, std::size_t offset)
{
    if (offset >= utf8.size())
        return {};
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(utf8[offset + index]); };
    const Character invalid { replacementCharacter, 1, false };
    const auto lead = byte(0);
    if (lead < 0x80)
        return { lead, 1, true };

    std::size_t size = 0;
    char32_t codePoint = 0;
    // The range the second byte must fall in rules out overlong forms, surrogates and values
    // beyond U+10FFFF in one test.
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        return invalid;
    }
    if (utf8.size() - offset < size)
        return invalid;
    if (byte(1) < secondLow || byte(1) > secondHigh)
        return invalid;
    for (std::size_t index = 1; index < size; ++index) {
        if (!isContinuation(byte(index)))
            return invalid;
        codePoint = (codePoint << 6) | (byte(index) & 0x3F);
    }
    return { codePoint, size, true };
}

bool Unicode::isValidUtf8(std::string_view utf8)
{
    for (std::size_t offset = 0; offset < utf8.size();) {
        const auto character = decode(utf8, offset);
        if (!character.valid)
            return false;
        offset += character.size;
    }
    return true;
}

bool Unicode::isWordCharacter(char32_t codePoint)
{
    if (codePoint == 0x200C || codePoint == 0x200D)
        return true;
    switch (g_unichar_type(static_cast<gunichar>(codePoint))) {
    case G_UNICODE_LOWERCASE_LETTER:
    case G_UNICODE_MODIFIER_LETTER:
    case G_UNICODE_OTHER_LETTER:
    case G_UNICODE_TITLECASE_LETTER:
    case G_UNICODE_UPPERCASE_LETTER:
    case G_UNICODE_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_LETTER_NUMBER:
    case G_UNICODE_CONNECT_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

bool Unicode::isWhitespaceOrNewline(char32_t codePoint)
{
    switch (codePoint) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return codePoint >= 0x2000 && codePoint <= 0x200A;
    }
}

std::string_view Unicode::trimmingWhitespaceAndNewlines(std::string_view utf8)
{
    std::size_t start = 0;
    while (start < utf8.size()) {
        const auto character = decode(utf8, start);
        if (!character.valid || !isWhitespaceOrNewline(character.codePoint))
            break;
        start += character.size;
    }
    // The end is found going forwards: the first position after which only white space follows.
    std::size_t end = start;
    for (std::size_t offset = start; offset < utf8.size();) {
        const auto character = decode(utf8, offset);
        offset += character.size;
        if (!character.valid || !isWhitespaceOrNewline(character.codePoint))
            end = offset;
    }
    return utf8.substr(start, end - start);
}

std::string Unicode::sanitized(std::string_view utf8)
{
    std::string result;
    result.reserve(utf8.size());
    for (std::size_t offset = 0; offset < utf8.size();) {
        const auto character = decode(utf8, offset);
        if (character.valid)
            result.append(utf8.substr(offset, character.size));
        else
            result.append("\xEF\xBF\xBD");
        offset += character.size;
    }
    return result;
}

} // namespace platform::core
