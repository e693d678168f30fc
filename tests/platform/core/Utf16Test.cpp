#include "platform/core/Utf16.h"

#include <gtest/gtest.h>

using platform::core::Utf16;

namespace {

// "a", "测" (3 bytes), "😀" (4 bytes, a surrogate pair), "b".
const std::string mixed = "a\xE6\xB5\x8B\xF0\x9F\x98\x80" "b";

} // namespace

TEST(Utf16Test, LengthCountsSurrogatePairsAsTwoUnits)
{
    EXPECT_EQ(Utf16::length(""), 0u);
    EXPECT_EQ(Utf16::length("abc"), 3u);
    EXPECT_EQ(Utf16::length("测试"), 2u);
    EXPECT_EQ(Utf16::length(mixed), 5u);
}

TEST(Utf16Test, ByteOffsetsAndIndexesMapBothWays)
{
    // Unit positions 0..5 start at bytes 0, 1, 4, (inside the pair) 8, 8, 9.
    const std::size_t offsets[] = { 0, 1, 4, 8, 8, 9 };
    for (std::size_t index = 0; index < std::size(offsets); ++index)
        EXPECT_EQ(Utf16::byteOffset(mixed, index), offsets[index]) << index;
    EXPECT_EQ(Utf16::byteOffset(mixed, 100), mixed.size());

    const std::size_t indexes[] = { 0, 1, 1, 1, 2, 2, 2, 2, 4, 5 };
    for (std::size_t offset = 0; offset < std::size(indexes); ++offset)
        EXPECT_EQ(Utf16::index(mixed, offset), indexes[offset]) << offset;
}

TEST(Utf16Test, IllFormedBytesBecomeReplacementCharacters)
{
    EXPECT_TRUE(Utf16::isValid(mixed));
    const std::pair<std::string, std::string> cases[] = {
        { "a\xFF" "b", "a\xEF\xBF\xBD" "b" },
        // A lead byte cut short by the end of the text.
        { "x\xE6\xB5", "x\xEF\xBF\xBD\xEF\xBF\xBD" },
        // Overlong "/" and an encoded surrogate.
        { "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_FALSE(Utf16::isValid(input));
        EXPECT_EQ(Utf16::sanitized(input), expected);
        EXPECT_TRUE(Utf16::isValid(Utf16::sanitized(input)));
        EXPECT_EQ(Utf16::length(input), Utf16::length(Utf16::sanitized(input)));
    }
}
