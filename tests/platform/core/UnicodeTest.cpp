#include "platform/core/Unicode.h"
#include "platform/core/Utf16.h"

#include <gtest/gtest.h>

#include <string>

using platform::core::Unicode;
using platform::core::Utf16;

namespace {

struct DecodeCase {
    std::string bytes;
    char32_t codePoint;
    std::size_t size;
    bool valid;
};

TEST(UnicodeTest, DecodesWellFormedSequencesAndReadsEveryBadByteAsOneReplacement)
{
    const DecodeCase cases[] = {
        { "A", U'A', 1, true },
        { "\xC3\xA9", U'\u00E9', 2, true },
        { "\xE4\xB8\xAD", U'\u4E2D', 3, true },
        { "\xF0\x9F\x98\x80", U'\U0001F600', 4, true },
        { "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4, true },
        // Overlong forms, a surrogate, a value above U+10FFFF, cut and stray bytes.
        { "\xC0\x80", Unicode::replacementCharacter, 1, false },
        { "\xE0\x80\x80", Unicode::replacementCharacter, 1, false },
        { "\xED\xA0\x80", Unicode::replacementCharacter, 1, false },
        { "\xF4\x90\x80\x80", Unicode::replacementCharacter, 1, false },
        { "\xF0\x9F\x98", Unicode::replacementCharacter, 1, false },
        { "\xE4\xB8" "A", Unicode::replacementCharacter, 1, false },
        { "\x80", Unicode::replacementCharacter, 1, false },
        { "\xFF", Unicode::replacementCharacter, 1, false },
    };
    for (const auto& entry : cases) {
        const auto character = Unicode::decode(entry.bytes, 0);
        EXPECT_EQ(character.codePoint, entry.codePoint) << entry.bytes;
        EXPECT_EQ(character.size, entry.size) << entry.bytes;
        EXPECT_EQ(character.valid, entry.valid) << entry.bytes;
        EXPECT_EQ(Unicode::isValidUtf8(entry.bytes), entry.valid) << entry.bytes;
    }
    EXPECT_EQ(Unicode::decode("A", 1).size, 0u);
}

TEST(UnicodeTest, TrimsUnicodeWhitespaceAndLineBreaksAtBothEndsOnly)
{
    EXPECT_EQ(Unicode::trimmingWhitespaceAndNewlines(" \t\r\n\u3000\u00A0中 文\u2028\u200A\u0085 "), "中 文");
    EXPECT_EQ(Unicode::trimmingWhitespaceAndNewlines(" \n\u3000"), "");
    EXPECT_EQ(Unicode::trimmingWhitespaceAndNewlines(""), "");
    // A zero-width space is not white space, and a bad byte is kept.
    EXPECT_EQ(Unicode::trimmingWhitespaceAndNewlines("\u200B x \xFF "), "\u200B x \xFF");
}

} // namespace

TEST(UnicodeTest, SanitizingReplacesEachIllFormedByte)
{
    const std::pair<std::string, std::string> cases[] = {
        { "a\xFF" "b", "a\xEF\xBF\xBD" "b" },
        // A lead byte cut short by the end of the text.
        { "x\xE6\xB5", "x\xEF\xBF\xBD\xEF\xBF\xBD" },
        // Overlong "/" and an encoded surrogate.
        { "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_FALSE(Unicode::isValidUtf8(input));
        EXPECT_EQ(Unicode::sanitized(input), expected);
        EXPECT_TRUE(Unicode::isValidUtf8(Unicode::sanitized(input)));
        EXPECT_EQ(Utf16::length(input), Utf16::length(Unicode::sanitized(input)));
    }
    EXPECT_EQ(Unicode::sanitized("测试😀"), "测试😀");
}
