#include "platform/core/Hex.h"

#include <gtest/gtest.h>

#include <string>

using platform::core::Hex;

namespace {

TEST(HexTest, EveryByteGoesToTwoLowerCaseDigitsAndBack)
{
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte.push_back(static_cast<char>(byte));
    const auto hex = Hex::encode(everyByte);
    EXPECT_EQ(hex.size(), 512u);
    EXPECT_EQ(hex.substr(0, 6), "000102");
    EXPECT_EQ(hex.substr(506), "fdfeff");
    EXPECT_EQ(Hex::decode(hex), everyByte);
    EXPECT_EQ(Hex::decode(""), "");
}

TEST(HexTest, TextThatIsNotLowerCaseHexPairsDecodesToNothing)
{
    for (const char* bad : { "a", "abc", "0g", "FF", "0 ", "zz00" })
        EXPECT_EQ(Hex::decode(bad), std::nullopt) << bad;
}

} // namespace
