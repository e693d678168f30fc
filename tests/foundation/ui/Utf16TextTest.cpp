#include "foundation/ui/Utf16Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16TextTest, MeasuresAndCutsInUtf16UnitsWithNoTextAsEmpty)
{
    // An account-name field of 11 units: the emoji that would straddle the limit is left out whole.
    const Text name = "玩家abcdefgh\U0001F600";
    EXPECT_EQ(Utf16Text::length(name), 12u);
    EXPECT_EQ(Utf16Text::prefix(name, 11), "玩家abcdefgh");
    EXPECT_EQ(Utf16Text::substring(name, 10, 2), "\U0001F600");
    EXPECT_EQ(Utf16Text::byteOffset(name, 2), 6u);
    EXPECT_EQ(Utf16Text::unitOffset(name, 6), 2u);

    EXPECT_EQ(Utf16Text::length(Text()), 0u);
    EXPECT_EQ(Utf16Text::prefix(Text(), 3), "");
    EXPECT_EQ(Utf16Text::substring(Text(), 0, 3), "");
}

} // namespace
