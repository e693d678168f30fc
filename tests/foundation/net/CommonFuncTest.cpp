#include "foundation/net/CommonFunc.h"
#include "foundation/net/JOVCommonFunc.h"

#include <gmock/gmock.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <set>

using ::testing::MatchesRegex;

namespace {

std::string fromHex(std::string_view hex)
{
    std::string bytes;
    for (std::size_t index = 0; index + 1 < hex.size(); index += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(index, 2)), nullptr, 16)));
    return bytes;
}

std::string allByteValues()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

} // namespace

TEST(CommonFuncMd5, GivesLowerCaseHexOfTheUtf8Bytes)
{
    EXPECT_EQ(CommonFunc::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(CommonFunc::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CommonFunc::md5("游戏盒子"), "acdbda58431d878674ddee89af1d8e2f");
    EXPECT_EQ(JOVCommonFunc::md5("abc"), CommonFunc::md5("abc"));
}

TEST(CommonFuncBase64, EncodesWithPadding)
{
    EXPECT_EQ(CommonFunc::base64EncodedStringFrom(""), "");
    EXPECT_EQ(CommonFunc::base64EncodedStringFrom("f"), "Zg==");
    EXPECT_EQ(CommonFunc::base64EncodedStringFrom("fo"), "Zm8=");
    EXPECT_EQ(CommonFunc::base64EncodedStringFrom("foo"), "Zm9v");
    EXPECT_EQ(CommonFunc::base64EncodedStringFrom("foobar"), "Zm9vYmFy");
    EXPECT_EQ(CommonFunc::base64EncodedStringFrom("\xfb\xff"), "+/8=");
}

TEST(CommonFuncBase64, TextToBase64)
{
    EXPECT_EQ(JOVCommonFunc::base64StringFromText(Text()), "");
    EXPECT_EQ(JOVCommonFunc::base64StringFromText(""), "");
    EXPECT_EQ(JOVCommonFunc::base64StringFromText("a"), "YQ==");
    EXPECT_EQ(JOVCommonFunc::base64StringFromText("游戏"), "5ri45oiP");
}

TEST(CommonFuncBase64, Base64ToText)
{
    EXPECT_EQ(CommonFunc::textFromBase64String(Text()), "");
    EXPECT_EQ(CommonFunc::textFromBase64String(""), "");
    EXPECT_EQ(CommonFunc::textFromBase64String("5ri45oiP"), "游戏");
    // Decodes, but to bytes that are not UTF-8.
    EXPECT_EQ(CommonFunc::textFromBase64String("/w=="), std::nullopt);
    // A lone half of a surrogate pair written as UTF-8 (ED A0 80).
    EXPECT_EQ(CommonFunc::textFromBase64String(CommonFunc::base64EncodedStringFrom("\xed\xa0\x80")), std::nullopt);
    // An overlong encoding of "/" (C0 AF).
    EXPECT_EQ(CommonFunc::textFromBase64String(CommonFunc::base64EncodedStringFrom("\xc0\xaf")), std::nullopt);
    EXPECT_EQ(CommonFunc::textFromBase64String("*"), std::nullopt);
}

TEST(CommonFuncBase64, DecodingIsLenient)
{
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        { "", "" },
        { "Zm9vYmFy", "foobar" },
        { "Zg==", "f" },
        { "Zg", "f" },
        { "Zm8", "fo" },
        { "Zm 9v\nYm\tFy\r\n", "foobar" },
        { "Zm=9v=Ym==Fy", "foobar" },
        { "Zg=====", "f" },
        { " \n== ", "" },
        // One character left over cannot make a byte.
        { "Zm9vY", std::nullopt },
        { "Z===", std::nullopt },
        { "Zm9v*mFy", std::nullopt },
        { "Zm9v-_", std::nullopt },
        { "Zm9v\xc3\xa9", std::nullopt },
        { "Zm9v\x80", std::nullopt },
    };
    for (const auto& item : cases)
        EXPECT_EQ(CommonFunc::dataWithBase64EncodedString(item.text), item.bytes) << '"' << item.text << '"';
    // A character that ends C text is outside the alphabet like any other.
    EXPECT_EQ(CommonFunc::dataWithBase64EncodedString(std::string("Zm9v\0Zg", 7)), std::nullopt);
}

TEST(CommonFuncBase64, RoundTripsEveryByteValue)
{
    const auto bytes = allByteValues();
    for (std::size_t length = 0; length <= 4; ++length) {
        const auto part = bytes.substr(250, length);
        EXPECT_EQ(CommonFunc::dataWithBase64EncodedString(CommonFunc::base64EncodedStringFrom(part)), part) << length;
    }
    const auto encoded = CommonFunc::base64EncodedStringFrom(bytes);
    EXPECT_EQ(encoded.size(), 344u);
    EXPECT_THAT(encoded, MatchesRegex("[A-Za-z0-9+/]+=*"));
    EXPECT_EQ(CommonFunc::dataWithBase64EncodedString(encoded), bytes);
}

TEST(CommonFuncDes, MatchesKnownVectors)
{
    // Computed with `openssl enc -des-ecb -provider legacy -provider default -K ...`.
    EXPECT_EQ(CommonFunc::DESEncrypt("gamebox", "12345678"), fromHex("e56a42ccfef38339"));
    EXPECT_EQ(CommonFunc::DESEncrypt("", "12345678"), fromHex("feb959b7d4642fcb"));
    // A short key is padded with zero bytes (6b 65 79 00 00 00 00 00).
    EXPECT_EQ(CommonFunc::DESEncrypt("Hello, 游戏盒子!", "key"), fromHex("15d3d3b9d9a1113319af0050cd0e84fc07388193beae7d79"));
    // The empty key is eight zero bytes.
    EXPECT_EQ(CommonFunc::DESEncrypt("gamebox", ""), fromHex("8cc8c0f438dad69b"));
    // A key is cut after its eighth UTF-8 byte even inside a character, as the other side cuts it:
    // "游戏盒子" gives e6 b8 b8 e6 88 8f e7 9b.
    EXPECT_EQ(CommonFunc::DESEncrypt("gamebox", "游戏盒子"), fromHex("ff94d6d95be1258e"));
    EXPECT_EQ(CommonFunc::DESDecrypt(fromHex("e56a42ccfef38339"), "12345678"), "gamebox");
    EXPECT_EQ(JOVCommonFunc::DESDecrypt(fromHex("15d3d3b9d9a1113319af0050cd0e84fc07388193beae7d79"), "key"), "Hello, 游戏盒子!");
}

TEST(CommonFuncDes, RoundTripsAndCutsLongKeys)
{
    const auto data = allByteValues();
    const auto encrypted = CommonFunc::DESEncrypt(data, "12345678");
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(encrypted->size(), 264u);
    EXPECT_EQ(CommonFunc::DESDecrypt(*encrypted, "12345678"), data);

    // Only the first 8 bytes of a key count, however long it is.
    EXPECT_EQ(CommonFunc::DESEncrypt(data, "12345678abcd"), encrypted);
    EXPECT_EQ(CommonFunc::DESEncrypt(data, std::string(40, '1').replace(0, 8, "12345678")), encrypted);
    EXPECT_NE(CommonFunc::DESEncrypt(data, "1234567"), encrypted);
    EXPECT_EQ(CommonFunc::DESEncrypt(data, "key"), CommonFunc::DESEncrypt(data, std::string("key\0\0\0\0\0", 8)));
}

TEST(CommonFuncDes, DecryptionFailureGivesNothing)
{
    const auto encrypted = CommonFunc::DESEncrypt("gamebox", "12345678");
    ASSERT_TRUE(encrypted);
    // Not a whole number of blocks.
    EXPECT_EQ(CommonFunc::DESDecrypt(encrypted->substr(0, 7), "12345678"), std::nullopt);
    EXPECT_EQ(CommonFunc::DESDecrypt("", "12345678"), std::nullopt);
    // The first block alone decrypts to a last byte of 0x09, which is no padding of an 8-byte block.
    const auto badPadding = CommonFunc::DESEncrypt(std::string(7, 'a') + '\x09', "12345678");
    ASSERT_TRUE(badPadding);
    EXPECT_EQ(CommonFunc::DESDecrypt(badPadding->substr(0, 8), "12345678"), std::nullopt);
}

TEST(CommonFuncTradeNumber, IsTheLocalTimeInWholeSeconds)
{
    auto format = [](std::chrono::system_clock::time_point point) {
        const std::time_t time = std::chrono::system_clock::to_time_t(point);
        std::tm local {};
        localtime_r(&time, &local);
        char text[16] {};
        std::strftime(text, sizeof text, "%y%m%d%H%M%S", &local);
        return std::string(text) + "000";
    };
    const auto before = format(std::chrono::system_clock::now());
    const auto number = CommonFunc::generateTradeNO();
    const auto after = format(std::chrono::system_clock::now());
    EXPECT_THAT(number, MatchesRegex("[0-9]{12}000"));
    EXPECT_TRUE(number == before || number == after) << number;
}

TEST(CommonFuncRandom, StaysWithinItsBounds)
{
    std::set<int> seen;
    for (int round = 0; round < 2000; ++round) {
        const auto account = CommonFunc::accountRandom();
        ASSERT_THAT(account, MatchesRegex("[1-9][0-9]{5}"));
        const int value = std::stoi(account);
        ASSERT_GE(value, 100001);
        ASSERT_LE(value, 999999);

        const int small = CommonFunc::getRandomNumber(-2, 2);
        ASSERT_GE(small, -2);
        ASSERT_LE(small, 2);
        seen.insert(small);
    }
    // Both ends are reachable.
    EXPECT_EQ(seen, (std::set<int> { -2, -1, 0, 1, 2 }));
}

TEST(CommonFuncRandom, EdgeRanges)
{
    EXPECT_EQ(CommonFunc::getRandomNumber(7, 7), 7);
    EXPECT_EQ(JOVCommonFunc::getRandomNumber(-5, -5), -5);
    for (int round = 0; round < 100; ++round) {
        const int reversed = CommonFunc::getRandomNumber(10, 8);
        EXPECT_GE(reversed, 8);
        EXPECT_LE(reversed, 10);
    }
    // The widest range neither overflows nor divides by zero.
    CommonFunc::getRandomNumber(INT_MIN, INT_MAX);
    const int nearTop = CommonFunc::getRandomNumber(INT_MAX - 1, INT_MAX);
    EXPECT_GE(nearTop, INT_MAX - 1);
}
