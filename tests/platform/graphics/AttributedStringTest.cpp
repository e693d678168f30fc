#include "platform/graphics/AttributedString.h"

#include <gtest/gtest.h>

using namespace platform::graphics;

namespace {

// "充值😀ok": two CJK characters, an emoji (two UTF-16 units), two letters; 6 units in all.
const std::string mixedText = "充值\xF0\x9F\x98\x80ok";

TextAttributes colored(Color color)
{
    TextAttributes attributes;
    attributes.color = color;
    return attributes;
}

} // namespace

TEST(AttributedStringTest, LengthAndRangesCountUtf16Units)
{
    AttributedString string(mixedText);
    EXPECT_EQ(string.length(), 6u);

    // The emoji alone: units 2 and 3.
    string.addAttributes({ 2, 2 }, colored(Color::fromRGB(0xFF0000)));
    EXPECT_FALSE(string.attributesAt(1).color);
    EXPECT_EQ(string.attributesAt(2).color, Color::fromRGB(0xFF0000));
    EXPECT_EQ(string.attributesAt(3).color, Color::fromRGB(0xFF0000));
    EXPECT_FALSE(string.attributesAt(4).color);
}

TEST(AttributedStringTest, RangesPastTheEndAreCutAndEmptyOnesAddNothing)
{
    AttributedString string(mixedText);
    string.addAttributes({ 4, 100 }, colored(Color::white()));
    string.addAttributes({ 6, 1 }, colored(Color::black()));
    string.addAttributes({ 1, 0 }, colored(Color::black()));
    ASSERT_EQ(string.runs().size(), 1u);
    EXPECT_EQ(string.runs()[0].range, (TextRange { 4, 2 }));
    EXPECT_EQ(string.attributesAt(5).color, Color::white());
}

TEST(AttributedStringTest, AttributesMergeOverTheBaseWithLaterRunsWinning)
{
    TextAttributes base;
    base.font = Font::system(14);
    base.color = Color::black();
    AttributedString string(mixedText, base);

    TextAttributes wide;
    wide.color = Color::fromRGB(0x2089FE);
    wide.kerning = 2;
    string.addAttributes({ 0, 6 }, wide);
    TextAttributes bold;
    bold.font = Font::named("Helvetica-Bold", 14);
    bold.color = Color::fromRGB(0xFF0000);
    string.addAttributes({ 4, 2 }, bold);

    const auto start = string.attributesAt(0);
    EXPECT_EQ(start.font, Font::system(14));
    EXPECT_EQ(start.color, Color::fromRGB(0x2089FE));
    EXPECT_EQ(start.kerning, 2);

    const auto end = string.attributesAt(5);
    EXPECT_EQ(end.font, Font::named("Helvetica-Bold", 14));
    EXPECT_EQ(end.color, Color::fromRGB(0xFF0000));
    EXPECT_EQ(end.kerning, 2) << "an attribute the later run leaves unset stays";

    // Past the end there is only the base.
    EXPECT_EQ(string.attributesAt(6), base);
}

TEST(AttributedStringTest, LinkAtFindsTheLinkRange)
{
    AttributedString string("请阅读《用户协议》和《隐私政策》");
    TextAttributes agreement;
    agreement.link = "https://example.com/agreement";
    string.addAttributes({ 3, 6 }, agreement);
    TextAttributes privacy;
    privacy.link = "https://example.com/privacy";
    string.addAttributes({ 10, 6 }, privacy);

    EXPECT_FALSE(string.linkAt(2));
    EXPECT_EQ(string.linkAt(3), "https://example.com/agreement");
    EXPECT_EQ(string.linkAt(8), "https://example.com/agreement");
    EXPECT_FALSE(string.linkAt(9));
    EXPECT_EQ(string.linkAt(15), "https://example.com/privacy");
    EXPECT_FALSE(string.linkAt(16));
}

TEST(AttributedStringTest, IllFormedTextIsRepairedSoRangesStayMeaningful)
{
    AttributedString string("ab\xFF" "c");
    EXPECT_EQ(string.text(), "ab\xEF\xBF\xBD" "c");
    EXPECT_EQ(string.length(), 4u);
}

TEST(AttributedStringTest, EqualityComparesTextBaseAndRuns)
{
    AttributedString first(mixedText), second(mixedText);
    EXPECT_EQ(first, second);
    second.addAttributes({ 0, 1 }, colored(Color::white()));
    EXPECT_NE(first, second);
    first.addAttributes({ 0, 1 }, colored(Color::white()));
    EXPECT_EQ(first, second);
}
