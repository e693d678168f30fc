// The small rules the demo server judges client input by: money in cents, text, real names, pages.

#include "server/ClientText.h"
#include "server/DemoReplies.h"
#include "server/areas/Money.h"
#include "server/areas/RealNameRule.h"

#include <gtest/gtest.h>

#include <random>

TEST(ServerMoney, DecimalTextOfAtMostTwoDecimalsIsExactCents)
{
    // A single decimal counts tens of cents, so "12.5" is 1250 while "12.05" is 1205. Leading
    // zeros are allowed, and nine digits before the point are the most taken here.
    const std::pair<const char*, long long> taken[] = {
        { "0", 0 }, { "12", 1200 }, { "12.5", 1250 }, { "12.05", 1205 }, { "12690.37", 1269037 }, { "007.10", 710 },
        { "999999999.99", 99999999999 },
    };
    for (const auto& [text, cents] : taken)
        EXPECT_EQ(demo::Money::centsOf(text), cents) << text;
    // 18446744073709551617 is 2^64 + 1, which would wrap round to 1 in unsigned 64-bit arithmetic.
    // The lone "１" is a full-width digit, not ASCII.
    for (const char* refused : { "", ".", "12.", ".5", "-1", "+1", "1e3", "12.345", " 1", "1 ", "1,5", "0x1", "1000000000", "１",
             "18446744073709551617", "1.2.3", "NaN", "inf" })
        EXPECT_EQ(demo::Money::centsOf(refused), std::nullopt) << refused;
    EXPECT_EQ(demo::Money::text(1269037), "12690.37");
    EXPECT_EQ(demo::Money::text(5), "0.05");
    EXPECT_EQ(demo::Money::text(0), "0.00");
    EXPECT_EQ(demo::Money::percentOf(10050, 2), 201);
    // Every text of cents reads back as the same cents, as no binary fraction could.
    std::mt19937 random(7);
    // The generator's fixed seed lets a failing amount come up again on the next run.
    for (int i = 0; i < 1000; ++i) {
        const long long cents = std::uniform_int_distribution<long long>(0, 99999999999)(random);
        EXPECT_EQ(demo::Money::centsOf(demo::Money::text(cents)), cents);
    }
}

TEST(ServerText, OnlyWellFormedUtf8IsText)
{
    // The last two are the highest code point, U+10FFFF, and a single NUL byte, built by count
    // because a plain literal would end at it.
    for (const std::string& good : { std::string(), std::string("plain"), std::string("名字"), std::string("\xf0\x9f\x8e\xae"),
             std::string("\xf4\x8f\xbf\xbf"), std::string(1, '\0') })
        EXPECT_TRUE(demo::ClientText::isValidUtf8(good)) << good;
    // In order: a lone continuation byte, a byte UTF-8 never uses, two overlong forms of "/", the
    // surrogate U+D800, U+110000 just past the last code point, and two sequences cut short.
    for (const std::string& bad : { std::string("\x80"), std::string("\xff"), std::string("\xc0\xaf"), std::string("\xe0\x80\xaf"),
             std::string("\xed\xa0\x80"), std::string("\xf4\x90\x80\x80"), std::string("\xe5\x90"), std::string("a\xf0\x9f\x8e") })
        EXPECT_FALSE(demo::ClientText::isValidUtf8(bad));
    EXPECT_EQ(demo::ClientText::characterCount("名字ab"), 4u);
    // The character outside the basic plane takes a surrogate pair, so 1 + 2 units make 3, though
    // it is one character.
    EXPECT_EQ(demo::ClientText::utf16Length("名\xf0\x9f\x8e\xae"), 3u);
    // The escaped bytes are the ideographic space U+3000 and the no-break space U+00A0, which
    // count as blank along with the ASCII ones.
    EXPECT_TRUE(demo::ClientText::isBlank(" \t\r\n\xe3\x80\x80\xc2\xa0"));
    EXPECT_FALSE(demo::ClientText::isBlank(" 。 "));
    EXPECT_EQ(demo::ClientText::trimmed("\xe3\x80\x80 a b \n"), "a b");
}

TEST(ServerRealNames, ANameAndIdNumberPassExactlyAsTheAppChecksThem)
{
    EXPECT_EQ(demo::RealNameRule::refusal("张三", "11010519491231002X"), std::nullopt);
    EXPECT_EQ(demo::RealNameRule::refusal("欧阳娜娜", "11010519491231002x"), std::nullopt);
    // The id numbers are empty too, so the length message shows that the name's length is judged
    // first.
    const std::pair<const char*, const char*> lengths[] = { { "", "" }, { "张", "" }, { "张张张张张张张张张张张张张张张张张张张张张张张张张张", "" } };
    for (const auto& [name, idCard] : lengths)
        EXPECT_EQ(demo::RealNameRule::refusal(name, idCard), "姓名长度需要在2-25个字符之间") << name;
    for (const char* name : { "Li Hua", "张 三", "张三1", "张\xe4\xb8\x80" /* U+4E00 counts */, "张\xe9\xbe\xa6" /* U+9FA6 does not */ }) {
        const auto refusal = demo::RealNameRule::refusal(name, "11010519491231002X");
        // One expectation covers both outcomes: just the name with U+4E00 may pass, and the others
        // must be refused.
        EXPECT_EQ(refusal == std::nullopt, std::string(name) == "张\xe4\xb8\x80") << name;
    }
    // Outer spaces are ignored, and the older form of fifteen digits, with a two-digit year,
    // passes too. The last two are born on 29 February, in 2000 and in 1900.
    for (const char* valid : { "11010519491231002X", " 11010519491231002X ", "110105491231002", "110105200002290021", "110105190002290017" })
        EXPECT_TRUE(demo::RealNameRule::isWellFormedIdNumber(valid)) << valid;
    // The third-from-first full-length idea is simple: 110105194912310021 differs from a valid
    // number just in its last character, so that character is checked against the rest. Others
    // have impossible dates, such as 30 February or month 13, or a full-width X.
    for (const char* invalid : { "", "1", "X", "110105194912310021", "11010519490230002X", "99010519491231002X", "11010518491231002X",
             "1101051949123100", "010105491231002", "110105490229002", "11010519491231002Ｘ", "11010519491331002X" })
        EXPECT_FALSE(demo::RealNameRule::isWellFormedIdNumber(invalid)) << invalid;
}

TEST(ServerPages, APageIsBoundedWhateverNumberIsAsked)
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 25; ++i)
        list.push_back(i);
    const auto page = [&](const char* number, const char* limit) { return demo::pageOf(list, { { "page", number }, { "limit", limit } }); };
    // Page 3 of ten skips 20 of the 25 entries and holds the five left.
    EXPECT_EQ(page("3", "10"), nlohmann::json({ 20, 21, 22, 23, 24 }));
    EXPECT_EQ(page("100000", "100"), nlohmann::json::array());
    // This is the largest signed 64-bit number; multiplying it by the limit would overflow, so it
    // falls back to page 1.
    EXPECT_EQ(page("9223372036854775807", "10"), page("1", "10"));
    EXPECT_EQ(page("18446744073709551616", "10"), page("1", "10"));
    // The limit falls back to ten rather than to a maximum: with 25 or more a page, page 2 would
    // be empty.
    EXPECT_EQ(page("2", "9223372036854775807").size(), 10u);
    EXPECT_EQ(page("1", "100").size(), 25u);
    EXPECT_EQ(demo::boundedNumberOr("5", 1, 9, 7), 5);
    // A number out of range gives the fallback 7, not the nearest bound 9.
    EXPECT_EQ(demo::boundedNumberOr("10", 1, 9, 7), 7);
    EXPECT_EQ(demo::boundedNumberOr("99999999999999999999", 1, 9, 7), 7);
}
