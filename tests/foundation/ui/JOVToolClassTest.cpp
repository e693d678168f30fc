#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/core/Device.h"
#include "platform/testing/LocalTimeZone.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using platform::core::DeviceProfile;
using platform::graphics::Color;
using platform::testing::LocalTimeZone;

namespace {

class JOVToolClassTest : public platform::testing::EnvironmentTest {
protected:
    void setScreenWidth(double width)
    {
        auto profile = DeviceProfile::homeIndicator();
        profile.screenWidth = width;
        env.environment().device->setProfile(profile);
    }
};

// ---- Design pixels ----

TEST_F(JOVToolClassTest, PixelsScaleWithTheScreenWidthReadAtEveryCall)
{
    struct Row {
        int px;
        double points320, points375, points414;
    };
    const Row rows[] = {
        { 3, 0.889, 1.042, 1.150 },
        { 48, 14.222, 16.667, 18.400 },
        { 130, 38.222, 44.792, 49.450 },
        { 1080, 320, 375, 414 },
    };
    for (const auto& row : rows) {
        for (const auto& [width, points] : { std::pair { 320.0, row.points320 }, std::pair { 375.0, row.points375 },
                 std::pair { 414.0, row.points414 } }) {
            setScreenWidth(width);
            EXPECT_NEAR(JOVToolClass::heightWithPX(row.px), points, 0.0005) << row.px << " on " << width;
            EXPECT_EQ(JOVToolClass::weightWithPX(row.px), JOVToolClass::heightWithPX(row.px));
            EXPECT_EQ(JOVToolClass::sizeWithPX(row.px), JOVToolClass::heightWithPX(row.px));
        }
    }
}

TEST_F(JOVToolClassTest, PixelsAreDividedByThreeTowardZeroBeforeScaling)
{
    // px and the whole number of thirds it gives.
    const std::pair<int, int> cases[] = { { 1, 0 }, { 2, 0 }, { -2, 0 }, { 130, 43 }, { -44, -14 }, { -45, -15 },
        { 1080, 360 } };
    for (const double width : { 320.0, 375.0, 414.0 }) {
        setScreenWidth(width);
        for (const auto& [px, thirds] : cases)
            EXPECT_DOUBLE_EQ(JOVToolClass::heightWithPX(px), thirds * width / 360) << px << " on " << width;
    }
}

// ---- Colours ----

TEST_F(JOVToolClassTest, HexTextsOfOneColourGiveItWithTheAlpha)
{
    const auto expected = Color::fromRGB(0x2089FE, 0.46);
    for (const char* text : { "#2089FE", "2089fe", "#2089fe", "  0x2089FE \n", "0X#2089FE", "\u3000#2089FE\u00A0" })
        EXPECT_EQ(JOVToolClass::getColorWithHexString(text, 0.46), expected) << text;
    EXPECT_EQ(JOVToolClass::getColorWithHexString("#FFFFFF", 1), Color::white());
    EXPECT_EQ(JOVToolClass::getColorWithHexString("#000000", 0.3), Color::black(0.3));
}

TEST_F(JOVToolClassTest, HexTextsThatAreNoSixDigitsGiveOpaqueBlackWhateverTheAlpha)
{
    const Text texts[] = { Text(), "", "   ", "#fff", "#FFF", "12345", "#2089FEAA", "0X#2089FE00", "##2089FE",
        "#2089F", "0x0x2089FE" };
    for (const auto& text : texts)
        EXPECT_EQ(JOVToolClass::getColorWithHexString(text, 0.46), Color::black()) << text;
}

TEST_F(JOVToolClassTest, HexPairsStopReadingAtTheFirstCharacterThatIsNoHexDigit)
{
    // "G9" reads as 0, "2G" as 2; six UTF-16 units of any kind make a colour.
    EXPECT_EQ(JOVToolClass::getColorWithHexString("#20G9FE", 1), Color::fromRGB(0x2000FE));
    EXPECT_EQ(JOVToolClass::getColorWithHexString("#2G89FE", 1), Color::fromRGB(0x0289FE));
    EXPECT_EQ(JOVToolClass::getColorWithHexString("#中089FE", 1), Color::fromRGB(0x0089FE));
    EXPECT_EQ(JOVToolClass::getColorWithHexString("\U0001F60089FE", 1), Color::fromRGB(0x0089FE));
    EXPECT_EQ(JOVToolClass::getColorWithHexString("#中89FE", 1), Color::black());
}

TEST_F(JOVToolClassTest, AlphaIsHeldBetweenZeroAndOne)
{
    EXPECT_EQ(JOVToolClass::getColorWithHexString("#2089FE", 1.5), Color::fromRGB(0x2089FE, 1));
    EXPECT_EQ(JOVToolClass::getColorWithHexString("#2089FE", -1), Color::fromRGB(0x2089FE, 0));
}

// ---- Text ----

TEST_F(JOVToolClassTest, TextSizeWrapsAtTheWidthAndStopsAtTheHeight)
{
    const auto font = platform::graphics::Font::system(13);
    const std::string text = "盒子里的游戏都在这里，欢迎常来看看";
    const auto oneLine = JOVToolClass::sizeWithString(text, font, { 0, 0 });
    EXPECT_GT(oneLine.width, 100);
    EXPECT_GT(oneLine.height, 0);
    EXPECT_EQ(JOVToolClass::sizeWithString(text, font, { 1000, 1000 }), oneLine);

    // Half the width: two lines or more, none wider than the limit.
    const auto wrapped = JOVToolClass::sizeWithString(text, font, { oneLine.width / 2, 0 });
    EXPECT_LE(wrapped.width, oneLine.width / 2);
    EXPECT_GE(wrapped.height, 2 * oneLine.height - 1);
    // A height of one line keeps only the first.
    const auto cut = JOVToolClass::sizeWithString(text, font, { oneLine.width / 2, oneLine.height });
    EXPECT_DOUBLE_EQ(cut.height, oneLine.height);

    EXPECT_EQ(JOVToolClass::sizeWithString(Text(), font, { 0, 0 }), (platform::graphics::Size { 0, 0 }));
}

TEST_F(JOVToolClassTest, ColouredPartIsTheFirstOccurrenceInUtf16Units)
{
    const Color red = Color::fromRGB(0xFF0000);
    // "\U0001F600" is two units, so "返利" begins at unit 4 and its first occurrence is coloured.
    const auto attributed = JOVToolClass::mutAttStrWithBaseStr("首充\U0001F600返利5%，返利", "返利", red);
    EXPECT_EQ(attributed.text(), "首充\U0001F600返利5%，返利");
    ASSERT_EQ(attributed.runs().size(), 1u);
    EXPECT_EQ(attributed.runs()[0].range, (platform::graphics::TextRange { 4, 2 }));
    EXPECT_EQ(attributed.runs()[0].attributes.color, red);

    // No part, or one that does not occur: a plain copy.
    for (const Text& part : { Text(), Text(""), Text("折扣") }) {
        const auto plain = JOVToolClass::mutAttStrWithBaseStr("首充返利", part, red);
        EXPECT_EQ(plain.text(), "首充返利") << part;
        EXPECT_TRUE(plain.runs().empty()) << part;
    }
}

// ---- Dates ----

TEST_F(JOVToolClassTest, DateTextsUseTheDeviceTimeZone)
{
    LocalTimeZone zone("Asia/Shanghai");
    // 2024-07-09 18:05:59 in Shanghai.
    EXPECT_EQ(JOVToolClass::timeMDHMWithString("1720519559"), "07-09   18:05");
    EXPECT_EQ(JOVToolClass::timeYMDHMSWithString("1720519559"), "2024-07-09 18:05:59");
    EXPECT_EQ(JOVToolClass::timeYMDHMSWithString("1720519559.9"), "2024-07-09 18:05:59");
    EXPECT_EQ(JOVToolClass::timeYMDHMSWithString("1.720519559e9"), "2024-07-09 18:05:59");
    EXPECT_EQ(JOVToolClass::timeYMDHMSWithString(" 1720519559 seconds"), "2024-07-09 18:05:59");
    EXPECT_EQ(JOVToolClass::timeYMDHMSWithString("-0.5"), "1970-01-01 07:59:59");
    {
        LocalTimeZone utc("UTC");
        EXPECT_EQ(JOVToolClass::timeMDHMWithString("1720519559"), "07-09   10:05");
    }
}

TEST_F(JOVToolClassTest, DateTextsReadNoNumberAsTheStartOf1970)
{
    LocalTimeZone zone("Asia/Shanghai");
    for (const Text& text : { Text(), Text(""), Text("soon"), Text("1e300"), Text("-1e999") }) {
        EXPECT_EQ(JOVToolClass::timeYMDHMSWithString(text), "1970-01-01 08:00:00") << text;
        EXPECT_EQ(JOVToolClass::timeMDHMWithString(text), "01-01   08:00") << text;
    }
}

TEST_F(JOVToolClassTest, DayComparisonTurnsAtLocalMidnight)
{
    LocalTimeZone zone("Asia/Shanghai");
    const auto now = std::time(nullptr);
    std::tm calendar {};
    localtime_r(&now, &calendar);
    calendar.tm_hour = calendar.tm_min = calendar.tm_sec = 0;
    const auto midnight = std::mktime(&calendar);
    calendar.tm_mday += 1;
    const auto nextMidnight = std::mktime(&calendar);
    const auto text = [](std::time_t moment) { return std::to_string(moment); };

    EXPECT_EQ(JOVToolClass::timeWithString(text(midnight - 1)), "0");
    EXPECT_EQ(JOVToolClass::timeWithString(text(midnight - 400 * 24 * 3600)), "0");
    EXPECT_EQ(JOVToolClass::timeWithString(text(midnight)), "1");
    EXPECT_EQ(JOVToolClass::timeWithString(text(now)), "1");
    EXPECT_EQ(JOVToolClass::timeWithString(text(nextMidnight - 1)), "1");
    EXPECT_EQ(JOVToolClass::timeWithString(text(nextMidnight)), "2");
    EXPECT_EQ(JOVToolClass::timeWithString(text(nextMidnight + 400 * 24 * 3600)), "2");
    EXPECT_EQ(JOVToolClass::timeWithString("not a time"), "0");
}

// ---- Validators ----

struct ValidatorCase {
    Text text;
    bool valid;
};

void expectAnswers(bool (*validator)(const Text&), std::initializer_list<ValidatorCase> cases)
{
    for (const auto& entry : cases)
        EXPECT_EQ(validator(entry.text), entry.valid) << entry.text;
}

TEST_F(JOVToolClassTest, EmailAddresses)
{
    expectAnswers(JOVToolClass::isValidateEmail,
        {
            { "player@example.com", true },
            { "a.b_c%d+e-f@mail-1.example.cn", true },
            { "Player@Example.INFO", true },
            { "player@example..com", true },
            { "player@example", false },
            { "player@example.c", false },
            { "player@example.comes", false },
            { "player@example.c0m", false },
            { "@example.com", false },
            { "player@.com", false },
            { "player@@example.com", false },
            { "play er@example.com", false },
            { " player@example.com", false },
            { "玩家@example.com", false },
            { "", false },
            { Text(), false },
        });
}

TEST_F(JOVToolClassTest, LettersOrNumbersOfSixToFifteen)
{
    expectAnswers(JOVToolClass::isLetterOrNumberWithStr,
        {
            { "abc123", true },
            { "ABCdef123456789", true },
            { "abc12", false },
            { "abc_123", false },
            { "ABCdef1234567890", false },
            { "abc 123", false },
            { "ａｂｃ１２３", false },
            { "密码密码12", false },
            { Text(), false },
        });
}

TEST_F(JOVToolClassTest, ChineseNamesAreOnlyCommonIdeographs)
{
    expectAnswers(JOVToolClass::isChineseWith,
        {
            { "张三", true },
            { "欧阳娜娜", true },
            { "一", true },
            { "\u9FA5", true },
            { "\u9FA6", false },
            { "\u3007", false },
            { "张三a", false },
            { "张 三", false },
            { "张三\U0001F600", false },
            { "", false },
            { Text(), false },
            { "\xE5\xBC\xA0\xE4\xB8", false },
            { "\xFF", false },
        });
}

TEST_F(JOVToolClassTest, EighteenDigitIdentityNumbers)
{
    // "11010519900307005" has the weighted sum 178, remainder 2, so its check character is X.
    expectAnswers(JOVToolClass::judgeIdentityStringValid,
        {
            { "11010519900307005X", true },
            { "11010519900307005x", true },
            { " 11010519900307005X\n", true },
            { "110105199003070041", true },
            { "440301200002290015", true },
            { "910105199001310039", true },
            { "820105209911300045", true },
            { "110105199003070050", false },
            { "110105199003070051", false },
            { "11010519900307005Y", false },
            { "11010519900307005", false },
            { "11010519900307005X1", false },
            // Region code 10; 30 February; 29 February 2001; a year before 1900: each with its right check character.
            { "100105199003070058", false },
            { "11010519900230001X", false },
            { "440301200102290012", false },
            { "110105189912310031", false },
            { "11010519900307005\u0058\u0301", false },
            { Text(), false },
            { "", false },
        });
}

TEST_F(JOVToolClassTest, FifteenDigitIdentityNumbers)
{
    expectAnswers(JOVToolClass::judgeIdentityStringValid,
        {
            { "110105800229123", true },
            { "110105810229123", false },
            { "110105810228123", true },
            { "110105801131123", false },
            { "110105801130123", true },
            { "100105800229123", false },
            { "11010580022912X", false },
            { "110105800229１２", false },
        });
}

TEST_F(JOVToolClassTest, PhoneNumbersAreElevenDigits)
{
    expectAnswers(JOVToolClass::isPhoneNumberWithStr,
        {
            { "13800138000", true },
            { "00000000000", true },
            { "1380013800", false },
            { "138001380001", false },
            { "1380013800a", false },
            { " 13800138000", false },
            { "+8613800138", false },
            { "１３８００１３８０００", false },
            { "", false },
            { Text(), false },
        });
}

// ---- Launch checks ----

TEST_F(JOVToolClassTest, NewFeatureIsShownOncePerBuild)
{
    env.setBundleSettings({ { "CFBundleVersion", "100" } });
    EXPECT_TRUE(JOVToolClass::canShowNewFeature());
    EXPECT_EQ(JOVLoginInfoTools::getNewFeatureVersion(), Text("100"));
    EXPECT_FALSE(JOVToolClass::canShowNewFeature());
    env.relaunchDefaults();
    EXPECT_FALSE(JOVToolClass::canShowNewFeature());

    env.setBundleSettings({ { "CFBundleVersion", "101" } });
    EXPECT_TRUE(JOVToolClass::canShowNewFeature());
    EXPECT_FALSE(JOVToolClass::canShowNewFeature());
}

TEST_F(JOVToolClassTest, NewFeatureWithoutABuildIsShownOnce)
{
    EXPECT_TRUE(JOVToolClass::canShowNewFeature());
    EXPECT_FALSE(JOVToolClass::canShowNewFeature());
}

TEST_F(JOVToolClassTest, UpdateIsOfferedOnlyForANewerServerVersion)
{
    struct Case {
        const char* local;
        const char* server;
        bool offered;
    };
    const Case cases[] = {
        { "1.2.0", "1.2.1", true },
        { "1.9.9", "2.0", true },
        { "1.2.9", "1.2.10", true },
        { "1.2.10", "1.2.9", false },
        { "2.0", "2.0", false },
        { "2.0", "2.0.0", false },
        { "2.0.0", "2.0", false },
        { "2.0", "2.0.1", true },
        { "3", "2.9", false },
        { "2", "10", true },
        { "1.2", "1.3beta", true },
        { "1.2", "1.2beta", false },
        { "1.2", "", false },
        { "", "1.0", true },
    };
    for (const auto& entry : cases) {
        env.setBundleSettings({ { "CFBundleShortVersionString", entry.local } });
        JOVLoginInfoTools::saveIndexAppInfo({ { "ios_version", entry.server } });
        EXPECT_EQ(JOVToolClass::canShowUploadView(), entry.offered) << entry.local << " against " << entry.server;
    }
}

TEST_F(JOVToolClassTest, UpdateIsNotOfferedWithoutAppInformation)
{
    env.setBundleSettings({ { "CFBundleShortVersionString", "0.1" } });
    EXPECT_FALSE(JOVToolClass::canShowUploadView());
    JOVLoginInfoTools::saveIndexAppInfo({ { "app_name", "Box" } });
    EXPECT_FALSE(JOVToolClass::canShowUploadView());
}

} // namespace
