#include "platform/core/Utf16.h"

#include "platform/core/Unicode.h"

#include <limits>

namespace platform::core {

namespace {

// Walks the text character by character, keeping the byte and unit position of the next one.
class CharacterWalk {
public:
    explicit CharacterWalk(std::string_view utf8)
        : m_text(utf8)
    {
    }

    bool atEnd() const { return m_byte >= m_text.size(); }
    std::size_t byte() const { return m_byte; }
    std::size_t unit() const { return m_unit; }
    // Units of the next character.
    std::size_t nextUnits() const
    {
        const auto character = Unicode::decode(m_text, m_byte);
        return character.valid ? Utf16::unitsOf(character.codePoint) : 1;
    }
    void step()
    {
        m_unit += nextUnits();
        m_byte += Unicode::decode(m_text, m_byte).size;
    }

private:
    std::string_view m_text;
    std::size_t m_byte { 0 };
    std::size_t m_unit { 0 };
};

} // namespace

std::size_t Utf16::length(std::string_view utf8)
{
    CharacterWalk walk(utf8);
    while (!walk.atEnd())
        walk.step();
    return walk.unit();
}

std::size_t Utf16::byteOffset(std::string_view utf8, std::size_t units)
{
    CharacterWalk walk(utf8);
    while (!walk.atEnd() && walk.unit() + walk.nextUnits() <= units)
        walk.step();
    return walk.byte();
}

std::size_t Utf16::unitOffset(std::string_view utf8, std::size_t offset)
{
    CharacterWalk walk(utf8);
    while (!walk.atEnd() && walk.byte() + Unicode::decode(utf8, walk.byte()).size <= offset)
        walk.step();
    return walk.unit();
}

std::string Utf16::prefix(std::string_view utf8, std::size_t units)
{
    return std::string(utf8.substr(0, byteOffset(utf8, units)));
}

std::string Utf16::substring(std::string_view utf8, std::size_t location, std::size_t length)
{
    const auto end = length > std::numeric_limits<std::size_t>::max() - location ? std::numeric_limits<std::size_t>::max()
                                                                                  : location + length;
    CharacterWalk walk(utf8);
    // A character that begins before the range is left out even when it reaches into it.
    while (!walk.atEnd() && walk.unit() < location)
        walk.step();
    const auto startByte = walk.byte();
    while (!walk.atEnd() && walk.unit() + walk.nextUnits() <= end)
        walk.step();
    return std::string(utf8.substr(startByte, walk.byte() - startByte));
}

} // namespace platform::core
