#include "platform/core/Unicode.h"
#include "platform/core/Utf16.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using platform::core::Unicode;
using platform::core::Utf16;

namespace {

// One unit each for "a", "中" and "b"; two for the emoji; four for the thumb with its skin tone.
const std::string mixed = "a中\U0001F600b\U0001F44D\U0001F3FD";
constexpr std::size_t mixedLength = 9;

TEST(Utf16Test, CountsUtf16CodeUnits)
{
    EXPECT_EQ(Utf16::length(""), 0u);
    EXPECT_EQ(Utf16::length("abc"), 3u);
    EXPECT_EQ(Utf16::length("中文名字"), 4u);
    EXPECT_EQ(Utf16::length("\U0001F600"), 2u);
    EXPECT_EQ(Utf16::length(mixed), mixedLength);
    // Each bad byte is one unit: the cut sequence E4 B8 is two.
    EXPECT_EQ(Utf16::length("a\xE4\xB8"), 3u);
    EXPECT_EQ(Utf16::length("\xFF\xFE"), 2u);
}

TEST(Utf16Test, PrefixAtEveryOffsetKeepsWholeCharacters)
{
    for (std::size_t units = 0; units <= mixedLength + 2; ++units) {
        const auto cut = Utf16::prefix(mixed, units);
        EXPECT_TRUE(Unicode::isValidUtf8(cut)) << units;
        EXPECT_EQ(mixed.compare(0, cut.size(), cut), 0) << units;
        const auto cutLength = Utf16::length(cut);
        EXPECT_LE(cutLength, units) << units;
        // Only a cut inside a surrogate pair gives up one unit.
        EXPECT_GE(cutLength + 1, std::min(units, mixedLength)) << units;
    }
    EXPECT_EQ(Utf16::prefix("a\U0001F600b", 2), "a");
    EXPECT_EQ(Utf16::prefix("a\U0001F600b", 3), "a\U0001F600");
    EXPECT_EQ(Utf16::prefix("中文名字", 2), "中文");
}

TEST(Utf16Test, SubstringAtEveryRangeKeepsOnlyCharactersWhollyInside)
{
    for (std::size_t location = 0; location <= mixedLength + 1; ++location) {
        for (std::size_t length = 0; location + length <= mixedLength + 2; ++length) {
            const auto part = Utf16::substring(mixed, location, length);
            EXPECT_TRUE(Unicode::isValidUtf8(part)) << location << "+" << length;
            EXPECT_NE(mixed.find(part), std::string::npos) << location << "+" << length;
            EXPECT_LE(Utf16::length(part), length) << location << "+" << length;
        }
    }
    const std::string text = "a\U0001F600b";
    EXPECT_EQ(Utf16::substring(text, 1, 1), "");
    EXPECT_EQ(Utf16::substring(text, 1, 2), "\U0001F600");
    EXPECT_EQ(Utf16::substring(text, 2, 2), "b");
    EXPECT_EQ(Utf16::substring(text, 0, std::numeric_limits<std::size_t>::max()), text);
    EXPECT_EQ(Utf16::substring(text, 10, 5), "");
}

TEST(Utf16Test, PrefixAndRestRebuildTheText)
{
    for (std::size_t units = 0; units <= mixedLength; ++units) {
        const auto head = Utf16::prefix(mixed, units);
        const auto rest = Utf16::substring(mixed, Utf16::length(head), std::numeric_limits<std::size_t>::max());
        EXPECT_EQ(head + rest, mixed) << units;
    }
}

TEST(Utf16Test, ConvertsBetweenUnitAndByteOffsets)
{
    // Bytes: a = 0, the emoji = 1...4, b = 5.
    const std::string text = "a\U0001F600b";
    EXPECT_EQ(Utf16::byteOffset(text, 0), 0u);
    EXPECT_EQ(Utf16::byteOffset(text, 1), 1u);
    EXPECT_EQ(Utf16::byteOffset(text, 2), 1u);
    EXPECT_EQ(Utf16::byteOffset(text, 3), 5u);
    EXPECT_EQ(Utf16::byteOffset(text, 4), 6u);
    EXPECT_EQ(Utf16::byteOffset(text, 40), 6u);
    EXPECT_EQ(Utf16::unitOffset(text, 1), 1u);
    EXPECT_EQ(Utf16::unitOffset(text, 3), 1u);
    EXPECT_EQ(Utf16::unitOffset(text, 5), 3u);
    EXPECT_EQ(Utf16::unitOffset(text, 6), 4u);
    EXPECT_EQ(Utf16::unitOffset(text, 60), 4u);
    EXPECT_EQ(Utf16::byteOffset("中文", 1), 3u);
    EXPECT_EQ(Utf16::unitOffset("中文", 3), 1u);
}

TEST(Utf16Test, CutsOfInvalidTextKeepItsBytesAndAddNoBrokenSequence)
{
    const std::string text = "\xFF" "a\xE4\xB8" "中";
    EXPECT_EQ(Utf16::prefix(text, 1), "\xFF");
    EXPECT_EQ(Utf16::prefix(text, 3), "\xFF" "a\xE4");
    EXPECT_EQ(Utf16::substring(text, 4, 1), "中");
    for (std::size_t units = 0; units <= 6; ++units)
        EXPECT_EQ(Utf16::prefix(text, units) + Utf16::substring(text, units, 10), text) << units;
}

} // namespace
