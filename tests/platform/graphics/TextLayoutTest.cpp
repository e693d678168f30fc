/*
 * Checks that measuring, drawing and hit-testing text agree with one another. Most tests measure a
 * Latin or Chinese text under some limits and compare the result with whole multiples of a line
 * height that is itself measured, so few font metrics are written down. Drawing is checked by
 * rendering into a bitmap and finding the rect that holds ink, and hit-testing by turning measured
 * widths into points and asking for the character there. Several tests depend on Chinese
 * characters being exactly one em wide.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using namespace platform::graphics;

namespace {

const Font body = Font::system(17);
// This text has spaces to wrap at, while the Chinese one below has none and must break between
// characters.
const std::string longLatin = "The quick brown fox jumps over the lazy dog and keeps on running far away";
const std::string longChinese = "欢迎来到游戏盒子，这里有最新最热门的手机游戏，每天都有新的礼包等你来领取";

// Builds options for the tests. A height or line count of zero means no limit, so within(150)
// restricts the width alone.
TextLayout::Options within(double width, double height = 0, int lines = 0,
    LineBreakMode mode = LineBreakMode::wordWrap, TextAlignment alignment = TextAlignment::natural)
{
    TextLayout::Options options;
    options.maxSize = { width, height };
    options.numberOfLines = lines;
    options.lineBreakMode = mode;
    options.alignment = alignment;
    return options;
}

// Puts one font and an opaque black on the whole text. Attributes a test adds later to a range
// change only what they set.
AttributedString styled(const std::string& text, const Font& font = body)
{
    TextAttributes base;
    base.font = font;
    base.color = Color::black();
    return AttributedString(text, base);
}

// Measured rather than written as a number, so tests can speak of lines without knowing the font's
// metrics.
double lineHeight() { return TextLayout::measure("A", body, {}).height; }

// The smallest rect in points holding every pixel with any ink.
Rect inkBounds(const Bitmap& bitmap)
{
    // The bounds start inside out, so the first pixel with ink sets all four. If right is still -1
    // at the end, there was no ink.
    int left = bitmap.pixelWidth(), top = bitmap.pixelHeight(), right = -1, bottom = -1;
    for (int y = 0; y < bitmap.pixelHeight(); ++y) {
        for (int x = 0; x < bitmap.pixelWidth(); ++x) {
            // Pixel indexes become points at the pixel's middle: at scale 2, pixel 3 is read at
            // 1.75.
            if (bitmap.pixelAt({ (x + 0.5) / bitmap.scale(), (y + 0.5) / bitmap.scale() }).alpha > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    const double s = bitmap.scale();
    // Right and bottom are the last pixels with ink, hence the added one: pixels 4 to 7 at scale 2
    // give a left edge of 2 and a width of 2.
    return { left / s, top / s, (right + 1 - left) / s, (bottom + 1 - top) / s };
}

// Draws the text at (10, 10) into a rect of its measured size on a larger 2x bitmap, and gives the ink.
struct Drawn {
    Size measured;
    Rect ink;
};

Drawn drawMeasured(const AttributedString& text, const TextLayout::Options& options)
{
    const auto measured = TextLayout::measure(text, options);
    // With the text at (10, 10), this leaves 10 points free on the left and top and 30 on the
    // right and bottom, so ink outside the measured rect is seen rather than cut off.
    Bitmap bitmap({ measured.width + 40, measured.height + 40 }, 2);
    Canvas(bitmap).drawText(text, { 10, 10, measured.width, measured.height }, options);
    return { measured, inkBounds(bitmap) };
}

// Half a device pixel of antialiasing may spill over a glyph's edge.
void expectInside(const Rect& ink, const Rect& box)
{
    // In points, like the rects it is compared with; on the 2x bitmap it equals one pixel.
    constexpr double spill = 0.5;
    EXPECT_GE(ink.minX(), box.minX() - spill);
    EXPECT_GE(ink.minY(), box.minY() - spill);
    EXPECT_LE(ink.maxX(), box.maxX() + spill);
    EXPECT_LE(ink.maxY(), box.maxY() + spill);
}

} // namespace

TEST(TextLayoutTest, OneLineIsOneLineHighAndWrappingAddsLines)
{
    const double line = lineHeight();
    EXPECT_GT(line, 17);
    EXPECT_LT(line, 17 * 1.6);

    const auto unlimited = TextLayout::measure(longLatin, body, {});
    EXPECT_EQ(unlimited.height, line);
    EXPECT_GT(unlimited.width, 300);

    const auto wrapped = TextLayout::measure(longLatin, body, within(150));
    EXPECT_LE(wrapped.width, 150);
    // The widest line must use most of the 150 points, so breaking after every word wouldn't pass.
    EXPECT_GT(wrapped.width, 100);
    EXPECT_GE(wrapped.height, 3 * line);
    EXPECT_DOUBLE_EQ(std::fmod(wrapped.height, line), 0) << "whole lines";
}

TEST(TextLayoutTest, ChineseMeasuresFullWidthAndWraps)
{
    // CJK characters are one em wide.
    EXPECT_EQ(TextLayout::measure("测试", body, {}).width, 34);
    // Two characters of 12 points give 24, just as two of 17 gave 34 above.
    EXPECT_EQ(TextLayout::measure("测试", Font::named("PingFang-SC-Medium", 12), {}).width, 24);

    const auto wrapped = TextLayout::measure(longChinese, body, within(100));
    EXPECT_LE(wrapped.width, 100);
    // Five characters of 17 points fill 85 of the 100 points, so the 36 characters need well over
    // four lines.
    EXPECT_GE(wrapped.height, 4 * lineHeight());
}

TEST(TextLayoutTest, LineLimitAndHeightStopTheText)
{
    const double line = lineHeight();
    const auto two = TextLayout::measure(longLatin, body, within(150, 0, 2));
    EXPECT_EQ(two.height, 2 * line);
    // Room for two and a half lines shows two: a line that fits only in part is left out and the
    // height is not stretched to the limit.
    const auto fitting = TextLayout::measure(longLatin, body, within(150, 2.5 * line));
    EXPECT_EQ(fitting.height, 2 * line);
    // A height under one line still shows the first line.
    EXPECT_EQ(TextLayout::measure(longLatin, body, within(150, 5)).height, line);
    // Empty text has no size at all, not the height of one empty line.
    EXPECT_EQ(TextLayout::measure("", body, within(150)), (Size { 0, 0 }));
}

TEST(TextLayoutTest, ANulCharacterKeepsTheRangesAfterIt)
{
    AttributedString text(std::string("a\0b测试", 7));
    TextAttributes linked;
    linked.link = "x";
    text.addAttributes({ 3, 2 }, linked);
    const double beforeTest = TextLayout::measure(std::string("a\0b", 3), body, {}).width;
    // Three points past the width of what comes before lands inside the character at index 3. The
    // NUL must count as one character, or the index would be off.
    const auto index = TextLayout::characterIndexAt(text, {}, { beforeTest + 3, 5 });
    ASSERT_TRUE(index);
    EXPECT_EQ(*index, 3u);
}

TEST(TextLayoutTest, TruncatedLastLineStaysWithinTheWidth)
{
    for (auto mode : { LineBreakMode::truncateTail, LineBreakMode::truncateHead, LineBreakMode::truncateMiddle,
             LineBreakMode::wordWrap, LineBreakMode::charWrap, LineBreakMode::clip }) {
        SCOPED_TRACE(static_cast<int>(mode));
        const auto single = TextLayout::measure(longLatin, body, within(120, 0, 1, mode));
        EXPECT_LE(single.width, 120);
        // Cutting the text must not throw away most of the line: over half of the 120 points stays
        // in use.
        EXPECT_GT(single.width, 60);
        EXPECT_EQ(single.height, lineHeight());
        const auto chinese = TextLayout::measure(longChinese, body, within(120, 0, 2, mode));
        EXPECT_LE(chinese.width, 120);
        // The line at which the text is cut has to be as tall as the others, so the total is
        // exactly two lines.
        EXPECT_EQ(chinese.height, 2 * lineHeight());
    }
    // A short text is not touched.
    EXPECT_EQ(TextLayout::measure("测试", body, within(120, 0, 1, LineBreakMode::truncateTail)).width, 34);
}

TEST(TextLayoutTest, LineSpacingGoesBetweenLines)
{
    auto text = styled(longChinese);
    const auto plain = TextLayout::measure(text, within(200, 0, 2));
    TextAttributes spaced;
    spaced.paragraph = ParagraphStyle { .lineSpacing = 10 };
    text.addAttributes({ 0, text.length() }, spaced);
    const auto withSpacing = TextLayout::measure(text, within(200, 0, 2));
    // Two lines have one gap between them, so the spacing is added once and not under the last
    // line.
    EXPECT_EQ(withSpacing.height, plain.height + 10);
    EXPECT_EQ(TextLayout::measure(styled("测试"), {}).height, lineHeight()) << "no spacing under a single line";
}

TEST(TextLayoutTest, EachParagraphTakesTheLineSpacingOfItsFirstCharacter)
{
    // A heading spaced 24 from its body, whose own lines are 10 apart.
    auto text = styled("礼包内容\n" + longChinese);
    const double line = lineHeight();
    const auto plain = TextLayout::measure(text, within(200));
    // Without spacing, the height divided by the line height is the number of lines; the heading
    // takes one of them.
    const int bodyLines = static_cast<int>(plain.height / line) - 1;
    // The body needs at least two lines, or its own spacing of 10 would not occur.
    ASSERT_GE(bodyLines, 2);
    TextAttributes heading;
    heading.paragraph = ParagraphStyle { .lineSpacing = 24 };
    // Four heading characters and the line break make five units, so the body starts at index 5.
    text.addAttributes({ 0, 5 }, heading);
    // From here on body names these attributes and hides the font of the same name; the calls
    // below use the text's own font.
    TextAttributes body;
    body.paragraph = ParagraphStyle { .lineSpacing = 10 };
    text.addAttributes({ 5, text.length() - 5 }, body);

    const auto spaced = TextLayout::measure(text, within(200));
    // The heading's 24 counts once, and n body lines have n - 1 gaps: with four body lines, 24 +
    // 30 = 54 more than the plain text.
    EXPECT_EQ(spaced.height, plain.height + 24 + 10 * (bodyLines - 1));
    // A height limit counts the spacing: two lines and the heading's spacing fit, a third does not.
    EXPECT_EQ(TextLayout::measure(text, within(200, 2 * line + 24 + 5)).height, 2 * line + 24);

    // What is drawn is where it was measured, and a tap on the body's first line finds its first character.
    const auto drawn = drawMeasured(text, within(200));
    expectInside(drawn.ink, { 10, 10, drawn.measured.width, drawn.measured.height });
    // Allows less than one line of empty space, so the last line must really have been drawn in
    // its place.
    EXPECT_GT(drawn.ink.height(), drawn.measured.height - line);
    // This point lies halfway down the body's first line, below the heading and its 24 points. The
    // next one lies in the middle of that gap.
    EXPECT_EQ(TextLayout::characterIndexAt(text, within(200), { 2, line + 24 + line / 2 }), std::optional<std::size_t>(5));
    EXPECT_EQ(TextLayout::characterIndexAt(text, within(200), { 2, line + 12 }), std::optional<std::size_t>(0))
        << "the spacing below a line belongs to that line";
}

TEST(TextLayoutTest, KerningAndFontsOnRangesChangeTheSize)
{
    auto text = styled("ABCDEF");
    const auto plain = TextLayout::measure(text, {});
    TextAttributes kerned;
    kerned.kerning = 3;
    text.addAttributes({ 0, 6 }, kerned);
    const auto wider = TextLayout::measure(text, {});
    // Six letters have five gaps, so kerning adds 15 points; none is counted after the last
    // letter.
    EXPECT_NEAR(wider.width, plain.width + 5 * 3, 0.01);

    auto mixed = styled("价格 ¥99");
    TextAttributes big;
    big.font = Font::named("Helvetica-Bold", 30);
    // Units 4 and 5 are the two nines, after two characters, a space and the yen sign.
    mixed.addAttributes({ 4, 2 }, big);
    EXPECT_GT(TextLayout::measure(mixed, {}).height, lineHeight());
}

TEST(TextLayoutTest, FirstLineIndentWidensTheFirstLine)
{
    auto text = styled("测试");
    TextAttributes indented;
    indented.paragraph = ParagraphStyle { .firstLineHeadIndent = 20 };
    text.addAttributes({ 0, 2 }, indented);
    // Two characters of 17 points plus the indent of 20: the indent is part of the measured width.
    EXPECT_EQ(TextLayout::measure(text, {}).width, 54);
}

TEST(TextLayoutTest, MeasuringIsDeterministicAcrossCallsAndThreads)
{
    const auto options = within(180, 0, 3, LineBreakMode::truncateTail);
    const auto first = TextLayout::measure(longChinese + longLatin, body, options);
    EXPECT_EQ(TextLayout::measure(longChinese + longLatin, body, options), first);
    Size onOtherThread;
    // The join comes before the comparison, so the result is complete when it is read.
    std::thread([&] { onOtherThread = TextLayout::measure(longChinese + longLatin, body, options); }).join();
    EXPECT_EQ(onOtherThread, first);
}

TEST(TextLayoutTest, FontsPreparedAheadLayOutAsFontsLoadedAtTheFirstText)
{
    const auto options = within(180, 0, 3, LineBreakMode::truncateTail);
    const Font semibold = Font::system(15, Font::Weight::semibold);
    const Font latin = Font::named("Helvetica-Bold", 14.58);
    // Mixed scripts, a short label and a fractional font size, measured in the same order each
    // time so the lists can be compared entry by entry.
    const auto measureAll = [&] {
        return std::vector<Size> { TextLayout::measure(longChinese + longLatin, body, options),
            TextLayout::measure("9:41", semibold, {}), TextLayout::measure(longLatin, latin, options) };
    };
    std::vector<Size> unprepared;
    // A new thread begins without fonts of its own, so this run loads them at its first text. The
    // other runs get new threads too, or they would reuse what is already loaded.
    std::thread([&] { unprepared = measureAll(); }).join();
    std::vector<Size> prepared;
    std::vector<Size> preparedTwice;
    std::thread([&] {
        TextLayout::prepareFonts({ body, semibold });
        // Asked again while the fonts load, or once this thread has laid out text: nothing changes.
        TextLayout::prepareFonts({ latin });
        prepared = measureAll();
        TextLayout::prepareFonts({ body });
        preparedTwice = measureAll();
    }).join();
    // Sizes are compared exactly: preparing may change when a font is loaded, not what it
    // measures.
    EXPECT_EQ(prepared, unprepared);
    EXPECT_EQ(preparedTwice, unprepared);
    // Another thread lays out with its own fonts, whatever was prepared for this one.
    std::vector<Size> elsewhere;
    std::thread([&] { elsewhere = measureAll(); }).join();
    EXPECT_EQ(elsewhere, unprepared);
}

TEST(TextLayoutTest, ALineIsAsTallAsTheTextsOwnFontWhicheverFontDrawsItsCharacters)
{
    // Chinese in a Latin face is drawn by the CJK fallback, on lines of the Latin face.
    const Font latin = Font::named("Helvetica-Bold", 14.58);
    const double latinLine = TextLayout::measure("Ag", latin, {}).height;
    EXPECT_EQ(TextLayout::measure("活动公告", latin, {}).height, latinLine);
    EXPECT_EQ(TextLayout::measure("活动 Ag 公告", latin, {}).height, latinLine);
    const auto two = TextLayout::measure(longChinese, latin, within(200, 0, 2));
    EXPECT_EQ(two.height, 2 * latinLine);
    // So two lines fit where two lines of the face fit, with the spacing between them.
    TextAttributes spaced;
    spaced.font = latin;
    ParagraphStyle paragraph;
    paragraph.lineSpacing = 3.125;
    spaced.paragraph = paragraph;
    // The limit is just two lines and one gap, with nothing to spare, so a line height rounded up
    // even slightly would cost the second line. 3.125 has an exact binary form and adds no
    // rounding of its own.
    const auto fitting = TextLayout::measure(AttributedString(longChinese, spaced), within(200, 2 * latinLine + 3.125, 2));
    EXPECT_EQ(fitting.height, 2 * latinLine + 3.125);

    // The system font draws Chinese and Latin in one CJK face, on lines of the phone's system font
    // (1.2 em), not on the CJK face's own (1.45 em); a larger size, a taller line.
    const double systemLine = TextLayout::measure("测试", body, {}).height;
    EXPECT_EQ(systemLine, TextLayout::measure("Ag", body, {}).height);
    // 17 points give a line of 20.4.
    EXPECT_NEAR(systemLine, 17 * 1.2, 0.01);
    // 34 is twice 17, so the line is twice as tall; the small allowance is for rounding.
    EXPECT_GT(TextLayout::measure("测试", Font::system(34), {}).height, 2 * systemLine - 0.01);
    // A run of a larger size makes its line taller.
    AttributedString mixed = styled("小字大字");
    TextAttributes large;
    large.font = Font::system(34);
    mixed.addAttributes({ 2, 2 }, large);
    // The line takes the height of its tallest run, here the last two characters, and not an
    // average or that of the first run.
    EXPECT_EQ(TextLayout::measure(mixed, {}).height, TextLayout::measure("测试", Font::system(34), {}).height);
}

TEST(TextLayoutTest, DrawnInkLiesWithinTheMeasuredRect)
{
    const std::pair<std::string, TextLayout::Options> cases[] = {
        { "Hello 测试", {} },
        { longLatin, within(150) },
        { longChinese, within(120, 0, 2, LineBreakMode::truncateTail) },
        { longLatin, within(100, 0, 2, LineBreakMode::wordWrap) },
        { longChinese, within(160, 3 * 24.7, 0, LineBreakMode::charWrap) },
        { longChinese, within(100, 0, 3) },
        { "活动公告 Agy", {} },
    };
    // Chinese in a Latin face: its lines hold the CJK fallback's glyphs.
    const std::pair<std::string, TextLayout::Options> inLatinFace[] = {
        { "活动公告", {} },
        { longChinese, within(120, 0, 2, LineBreakMode::truncateTail) },
        { longChinese, within(100, 0, 3) },
    };
    for (const auto& [text, options] : inLatinFace) {
        SCOPED_TRACE(text);
        // The text itself is set in the Latin face, so its lines have that face's height while the
        // ink comes from the fallback's glyphs.
        const auto inLatin = drawMeasured(styled(text, Font::named("Helvetica-Bold", 17)), options);
        expectInside(inLatin.ink, { 10, 10, inLatin.measured.width, inLatin.measured.height });
    }
    for (const auto& [text, options] : cases) {
        SCOPED_TRACE(text);
        const auto drawn = drawMeasured(styled(text), options);
        // An empty ink rect means nothing was drawn, and the comparisons below would then say
        // nothing about the layout.
        ASSERT_FALSE(drawn.ink.isEmpty());
        expectInside(drawn.ink, { 10, 10, drawn.measured.width, drawn.measured.height });
        // The ink fills the measured box, so the two agree in both directions.
        EXPECT_GT(drawn.ink.width(), drawn.measured.width * 0.8);
        // Up to a line is allowed because glyphs needn't touch the top of the first line or the
        // bottom of the last.
        EXPECT_GT(drawn.ink.height(), drawn.measured.height - lineHeight());
    }
}

TEST(TextLayoutTest, DrawingAlignsAcrossTheRectAndSkipsEmptyRects)
{
    const auto text = styled("测试");
    // The text is 34 points wide in a rect of 100, which leaves 66: none of it on the left, half
    // of it (33) when centred, and all of it when aligned right.
    for (auto [alignment, expectedLeft] : { std::pair { TextAlignment::left, 0.0 }, { TextAlignment::center, 33.0 },
             { TextAlignment::right, 66.0 } }) {
        Bitmap bitmap({ 100, 30 }, 2);
        // The options carry no width, so the alignment has to work from the rect the text is drawn
        // in.
        Canvas(bitmap).drawText(text, { 0, 0, 100, 30 }, within(0, 0, 1, LineBreakMode::truncateTail, alignment));
        // A glyph's ink starts a little inside its em square, hence the tolerance.
        EXPECT_NEAR(inkBounds(bitmap).minX(), expectedLeft, 2.5) << static_cast<int>(alignment);
    }
    Bitmap bitmap({ 100, 30 }, 2);
    // A rect without width draws nothing at all, rather than text without a width limit.
    Canvas(bitmap).drawText(text, { 0, 0, 0, 30 }, {});
    EXPECT_TRUE(inkBounds(bitmap).isEmpty());
}

TEST(TextLayoutTest, TextColourAndShadowAreDrawn)
{
    TextAttributes base;
    base.font = Font::system(30);
    base.color = Color::fromRGB(0xFF0000);
    base.shadow = Shadow { Color::fromRGB(0x0000FF), { 0, 6 }, 1, 0 };
    // The character is one horizontal stroke, so the top of the ink belongs to the text and the
    // bottom to its shadow, with no other strokes between them.
    const AttributedString text("一", base);

    Bitmap bitmap({ 60, 60 }, 2);
    Canvas(bitmap).drawText(text, { 10, 10, 40, 40 }, {});
    const auto ink = inkBounds(bitmap);
    // The horizontal stroke of "一" in red, its shadow 6 points below in blue.
    const Point stroke { ink.midX(), ink.minY() + 1 };
    EXPECT_GT(bitmap.pixelAt(stroke).red, 0.9);
    EXPECT_LT(bitmap.pixelAt(stroke).blue, 0.1);
    const Point shadow { ink.midX(), ink.maxY() - 1 };
    EXPECT_GT(bitmap.pixelAt(shadow).blue, 0.9);
    EXPECT_LT(bitmap.pixelAt(shadow).red, 0.1);
}

TEST(TextLayoutTest, CharacterIndexFindsALinkInTheDrawnText)
{
    TextAttributes base;
    base.font = body;
    AttributedString text("请阅读《用户协议》和😀《隐私政策》", base);
    TextAttributes agreement;
    agreement.link = "agreement";
    // Units 3 to 8 are the first title with its brackets. The second starts at 12, because the
    // emoji before it takes units 10 and 11.
    text.addAttributes({ 3, 6 }, agreement);
    TextAttributes privacy;
    privacy.link = "privacy";
    text.addAttributes({ 12, 6 }, privacy);

    const auto options = within(375);
    const double middle = lineHeight() / 2;
    const double beforeUser = TextLayout::measure("请阅读《", body, {}).width;
    // Four characters come before this point, so three points further on lies inside the fifth, at
    // index 4.
    auto index = TextLayout::characterIndexAt(text, options, { beforeUser + 3, middle });
    ASSERT_TRUE(index);
    EXPECT_EQ(*index, 4u);
    EXPECT_EQ(text.linkAt(*index), "agreement");

    // After the emoji (two units) the indexes stay in UTF-16 units.
    const double beforePrivacy = TextLayout::measure("请阅读《用户协议》和😀《隐", body, {}).width;
    // The measured part ends after the character at 13, so the point falls on index 14. Counting
    // the emoji as one unit would give 13.
    index = TextLayout::characterIndexAt(text, options, { beforePrivacy + 3, middle });
    ASSERT_TRUE(index);
    EXPECT_EQ(*index, 14u);
    EXPECT_EQ(text.linkAt(*index), "privacy");

    EXPECT_EQ(TextLayout::characterIndexAt(text, options, { 3, middle }), 0u);
    // The 17 characters end at about 289 points, so 370 is within the allowed width but to the
    // right of the text.
    EXPECT_FALSE(TextLayout::characterIndexAt(text, options, { 370, middle })) << "past the end of the line";
    EXPECT_FALSE(TextLayout::characterIndexAt(text, options, { 10, lineHeight() + 2 })) << "below the text";
    EXPECT_FALSE(TextLayout::characterIndexAt(text, options, { -1, middle }));
}

TEST(TextLayoutTest, CharacterIndexStopsAtTheVisibleLines)
{
    const auto text = styled(longChinese);
    const auto options = within(100, 0, 1, LineBreakMode::wordWrap);
    EXPECT_TRUE(TextLayout::characterIndexAt(text, options, { 5, 5 }));
    // The text goes on, but the limit of one line hides the rest, and hidden characters can't be
    // hit.
    EXPECT_FALSE(TextLayout::characterIndexAt(text, options, { 5, lineHeight() + 5 }));
    const auto index = TextLayout::characterIndexAt(text, within(100), { 5, lineHeight() + 5 });
    ASSERT_TRUE(index);
    // The same point without the limit is on the second line. The first holds at most five
    // characters of 17 points, indexes 0 to 4, so the answer must be higher.
    EXPECT_GT(*index, 4u);
}

TEST(TextLayoutTest, TruncationKeepsEveryAllowedLineWithMixedFontsAndParagraphs)
{
    // A taller font on the first line must not cost a line at the end.
    auto mixed = styled(longChinese);
    TextAttributes big;
    big.font = Font::named("Helvetica-Bold", 24);
    mixed.addAttributes({ 0, 2 }, big);
    const auto untruncated = TextLayout::measure(mixed, within(180, 0, 0));
    const auto three = TextLayout::measure(mixed, within(180, 0, 3, LineBreakMode::truncateTail));
    // Makes sure the limit really cuts something; otherwise the next comparison would prove
    // nothing.
    EXPECT_LT(three.height, untruncated.height);
    // Cutting with an ellipsis must keep as many lines as plain wrapping under the same limit, the
    // taller first line included.
    EXPECT_NEAR(three.height, TextLayout::measure(mixed, within(180, 0, 3, LineBreakMode::wordWrap)).height, 0.01);

    // Across paragraphs the limit counts every line.
    const auto paragraphs = "第一段\n" + longChinese + "\n最后一段";
    // Ten characters fit in 180 points, so the middle paragraph has at least four lines. A limit
    // of 1 stops at the end of the first paragraph, and 2 to 4 stop inside the middle one.
    for (int lines : { 1, 2, 3, 4 }) {
        const auto size = TextLayout::measure(paragraphs, body, within(180, 0, lines, LineBreakMode::truncateTail));
        EXPECT_EQ(size.height, lines * lineHeight()) << lines;
        EXPECT_LE(size.width, 180);
    }
}

TEST(TextLayoutTest, ABrokenWordGetsNoHyphen)
{
    // Ten characters fit a line exactly; a hyphen added at each break would leave room for nine.
    const std::string ten(10, 'n');
    // The extra half point absorbs rounding but is far too little for an eleventh letter or a
    // hyphen.
    const double width = TextLayout::measure(ten, body, {}).width + 0.5;
    for (const auto mode : { LineBreakMode::charWrap, LineBreakMode::wordWrap }) {
        const auto wrapped = TextLayout::measure(ten + ten + ten, body, within(width, 0, 0, mode));
        // Thirty letters make three lines of ten, while nine to a line would need a fourth. Word
        // wrap must give the same, since the text has no space to break at.
        EXPECT_EQ(wrapped.height, 3 * lineHeight()) << static_cast<int>(mode);
    }
}
