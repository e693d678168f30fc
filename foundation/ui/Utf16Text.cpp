#include "foundation/ui/Utf16Text.h"

#include "platform/core/Unicode.h"
#include "platform/core/Utf16.h"

using platform::core::Unicode;
using platform::core::Utf16;

std::size_t Utf16Text::length(const Text& text)
{
    return Utf16::length(text.str());
}

std::string Utf16Text::prefix(const Text& text, std::size_t units)
{
    return Utf16::prefix(text.str(), units);
}

std::string Utf16Text::substring(const Text& text, std::size_t location, std::size_t length)
{
    return Utf16::substring(text.str(), location, length);
}

std::size_t Utf16Text::byteOffset(const Text& text, std::size_t units)
{
    return Utf16::byteOffset(text.str(), units);
}

std::size_t Utf16Text::unitOffset(const Text& text, std::size_t byteOffset)
{
    return Utf16::unitOffset(text.str(), byteOffset);
}

std::string Utf16Text::firstCharacter(const Text& text)
{
    const std::string& value = text.str();
    return value.substr(0, Unicode::decode(value, 0).size);
}

std::string Utf16Text::lastCharacter(const Text& text)
{
    const std::string& value = text.str();
    std::size_t last = 0;
    for (std::size_t at = 0; at < value.size();) {
        last = at;
        at += Unicode::decode(value, at).size;
    }
    return value.substr(last);
}
