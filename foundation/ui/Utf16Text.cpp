#include "foundation/ui/Utf16Text.h"

#include "platform/core/Utf16.h"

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
