#include "foundation/ui/JOVToolClass.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/core/Bundle.h"
#include "platform/core/Device.h"
#include "platform/core/LeadingNumber.h"
#include "platform/core/Unicode.h"
#include "platform/core/Utf16.h"
#include "platform/core/VersionNumber.h"
#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <regex>
#include <string_view>
#include <tuple>

using platform::core::LeadingNumber;
using platform::core::Unicode;
using platform::core::Utf16;
using platform::graphics::Color;

namespace {

double pointsForPixels(std::int32_t px)
{
    constexpr double designWidth = 360;
    const auto screenWidth = platform::core::Device::current().profile().screenWidth;
    // Integer division first, as the design rule has it: 1 and 2 px vanish.
    return static_cast<double>(px / 3) * screenWidth / designWidth;
}

// ---- Colours ----

int hexDigitValue(char32_t character)
{
    if (character >= '0' && character <= '9')
        return static_cast<int>(character - '0');
    if (character >= 'A' && character <= 'F')
        return static_cast<int>(character - 'A') + 10;
    return -1;
}

// A pair of UTF-16 units read as hex, stopping at the first unit that is no hex digit.
double pairValue(int high, int low)
{
    if (high < 0)
        return 0;
    if (low < 0)
        return high;
    return high * 16 + low;
}

// ---- Dates ----

std::tm localCalendar(std::time_t moment)
{
    std::tm calendar {};
    if (!localtime_r(&moment, &calendar)) {
        const std::time_t epoch = 0;
        localtime_r(&epoch, &calendar);
    }
    return calendar;
}

// The moment a text names. A number the calendar cannot hold (infinite, or years beyond its range)
// reads as 0, like a text that is no number.
std::tm calendarOfText(const Text& seconds)
{
    const double value = LeadingNumber::doubleValue(seconds.str());
    constexpr double calendarLimit = 1e16;
    const std::time_t moment = std::isfinite(value) && std::fabs(value) < calendarLimit
        ? static_cast<std::time_t>(std::floor(value))
        : 0;
    return localCalendar(moment);
}

template<typename... Values>
std::string formatted(const char* format, Values... values)
{
    std::array<char, 64> buffer {};
    std::snprintf(buffer.data(), buffer.size(), format, values...);
    return buffer.data();
}

auto dayOf(const std::tm& calendar)
{
    return std::make_tuple(calendar.tm_year, calendar.tm_mon, calendar.tm_mday);
}

// ---- Validators ----

bool isAsciiDigit(char character)
{
    return character >= '0' && character <= '9';
}

bool isAsciiLetter(char character)
{
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

bool allOf(std::string_view text, bool (*test)(char))
{
    return std::all_of(text.begin(), text.end(), test);
}

bool isEmailLocalCharacter(char character)
{
    return isAsciiLetter(character) || isAsciiDigit(character) || std::string_view("._%+-").find(character) != std::string_view::npos;
}

bool isEmailDomainCharacter(char character)
{
    return isAsciiLetter(character) || isAsciiDigit(character) || character == '.' || character == '-';
}

bool hasRegionCode(std::string_view number)
{
    static constexpr std::array<std::string_view, 35> regions { "11", "12", "13", "14", "15", "21", "22", "23",
        "31", "32", "33", "34", "35", "36", "37", "41", "42", "43", "44", "45", "46", "50", "51", "52", "53", "54",
        "61", "62", "63", "64", "65", "71", "81", "82", "91" };
    return std::find(regions.begin(), regions.end(), number.substr(0, 2)) != regions.end();
}

// Birth year 1900-2099 with real month lengths; 29 February in years whose last two digits divide by 4.
bool isValidEighteenDigitNumber(const std::string& number)
{
    static const std::regex pattern(
        "^((1[1-5])|(2[1-3])|(3[1-7])|(4[1-6])|(5[0-4])|(6[1-5])|71|(8[12])|91)[0-9]{4}"
        "(((19|20)[0-9]{2}(0[13-9]|1[012])(0[1-9]|[12][0-9]|30))|((19|20)[0-9]{2}(0[13578]|1[02])31)|"
        "((19|20)[0-9]{2}02(0[1-9]|1[0-9]|2[0-8]))|((19|20)([13579][26]|[2468][048]|0[048])0229))"
        "[0-9]{3}([0-9]|X|x)?$",
        std::regex::icase);
    if (!std::regex_match(number, pattern))
        return false;
    static constexpr std::array<int, 17> weights { 7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2 };
    static constexpr std::string_view checkCharacters = "10X98765432";
    int sum = 0;
    for (std::size_t index = 0; index < weights.size(); ++index)
        sum += (number[index] - '0') * weights[index];
    const char expected = checkCharacters[static_cast<std::size_t>(sum % 11)];
    const char last = number[17] == 'x' ? 'X' : number[17];
    return last == expected;
}

// The two-digit birth year decides whether February may have a 29th; there is no check character.
bool isValidFifteenDigitNumber(const std::string& number)
{
    static const std::regex leapYear(
        "^[1-9][0-9]{5}[0-9]{2}((01|03|05|07|08|10|12)(0[1-9]|[1-2][0-9]|3[0-1])|(04|06|09|11)(0[1-9]|[1-2][0-9]|30)|"
        "02(0[1-9]|[1-2][0-9]))[0-9]{3}$");
    static const std::regex commonYear(
        "^[1-9][0-9]{5}[0-9]{2}((01|03|05|07|08|10|12)(0[1-9]|[1-2][0-9]|3[0-1])|(04|06|09|11)(0[1-9]|[1-2][0-9]|30)|"
        "02(0[1-9]|1[0-9]|2[0-8]))[0-9]{3}$");
    const auto year = LeadingNumber::integerValue(std::string_view(number).substr(6, 2));
    return std::regex_match(number, year % 4 == 0 ? leapYear : commonYear);
}

} // namespace

double JOVToolClass::heightWithPX(std::int32_t px)
{
    return pointsForPixels(px);
}

double JOVToolClass::weightWithPX(std::int32_t px)
{
    return pointsForPixels(px);
}

double JOVToolClass::sizeWithPX(std::int32_t px)
{
    return pointsForPixels(px);
}

Color JOVToolClass::getColorWithHexString(const Text& hex, double alpha)
{
    std::string text(Unicode::trimmingWhitespaceAndNewlines(hex.str()));
    std::transform(text.begin(), text.end(), text.begin(), [](char character) {
        return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
    });
    // Lengths count UTF-16 units, as the phone's text does, so six characters of any kind make a colour.
    if (Utf16::length(text) < 6)
        return Color::black();
    std::string_view digits = text;
    if (digits.starts_with("0X"))
        digits.remove_prefix(2);
    if (digits.starts_with("#"))
        digits.remove_prefix(1);
    if (Utf16::length(digits) != 6)
        return Color::black();

    std::array<int, 6> values {};
    std::size_t unit = 0;
    for (std::size_t offset = 0; offset < digits.size();) {
        const auto character = Unicode::decode(digits, offset);
        const auto units = character.valid ? Utf16::unitsOf(character.codePoint) : 1;
        for (std::size_t part = 0; part < units; ++part)
            values[unit++] = character.valid && part == 0 ? hexDigitValue(character.codePoint) : -1;
        offset += character.size;
    }
    const double heldAlpha = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
    return { pairValue(values[0], values[1]) / 255, pairValue(values[2], values[3]) / 255,
        pairValue(values[4], values[5]) / 255, heldAlpha };
}

std::string JOVToolClass::timeMDHMWithString(const Text& seconds)
{
    const auto calendar = calendarOfText(seconds);
    return formatted("%02d-%02d   %02d:%02d", calendar.tm_mon + 1, calendar.tm_mday, calendar.tm_hour, calendar.tm_min);
}

std::string JOVToolClass::timeYMDHMSWithString(const Text& seconds)
{
    const auto calendar = calendarOfText(seconds);
    return formatted("%04d-%02d-%02d %02d:%02d:%02d", calendar.tm_year + 1900, calendar.tm_mon + 1, calendar.tm_mday,
        calendar.tm_hour, calendar.tm_min, calendar.tm_sec);
}

std::string JOVToolClass::timeWithString(const Text& seconds)
{
    const auto today = dayOf(localCalendar(std::time(nullptr)));
    const auto day = dayOf(calendarOfText(seconds));
    if (today > day)
        return "0";
    return today == day ? "1" : "2";
}

bool JOVToolClass::isValidateEmail(const Text& text)
{
    const std::string_view email = text.str();
    const auto at = email.find('@');
    if (at == 0 || at == std::string_view::npos || !allOf(email.substr(0, at), isEmailLocalCharacter))
        return false;
    // The domain ends in a dot and 2 to 4 letters; no letter run may hold a dot, so it follows the last dot.
    const auto domain = email.substr(at + 1);
    const auto lastDot = domain.rfind('.');
    if (lastDot == 0 || lastDot == std::string_view::npos || !allOf(domain, isEmailDomainCharacter))
        return false;
    const auto topLevel = domain.substr(lastDot + 1);
    return topLevel.size() >= 2 && topLevel.size() <= 4 && allOf(topLevel, isAsciiLetter);
}

bool JOVToolClass::isLetterOrNumberWithStr(const Text& text)
{
    const std::string_view value = text.str();
    return value.size() >= 6 && value.size() <= 15
        && allOf(value, [](char character) { return isAsciiLetter(character) || isAsciiDigit(character); });
}

bool JOVToolClass::isChineseWith(const Text& text)
{
    const std::string_view value = text.str();
    if (value.empty())
        return false;
    for (std::size_t offset = 0; offset < value.size();) {
        const auto character = Unicode::decode(value, offset);
        if (!character.valid || character.codePoint < 0x4E00 || character.codePoint > 0x9FA5)
            return false;
        offset += character.size;
    }
    return true;
}

bool JOVToolClass::judgeIdentityStringValid(const Text& text)
{
    if (!text.isPresent())
        return false;
    const std::string number(Unicode::trimmingWhitespaceAndNewlines(text.str()));
    const auto length = Utf16::length(number);
    if ((length != 15 && length != 18) || !hasRegionCode(number))
        return false;
    // Both patterns are ASCII; a text with other characters has more bytes than units and fails here.
    if (number.size() != length)
        return false;
    return length == 18 ? isValidEighteenDigitNumber(number) : isValidFifteenDigitNumber(number);
}

bool JOVToolClass::isPhoneNumberWithStr(const Text& text)
{
    const std::string_view value = text.str();
    return value.size() == 11 && allOf(value, isAsciiDigit);
}

bool JOVToolClass::canShowNewFeature()
{
    const auto build = platform::core::Bundle::current().stringForInfoDictionaryKey("CFBundleVersion").value_or("");
    const auto stored = JOVLoginInfoTools::getNewFeatureVersion();
    if (stored.isPresent() && stored.str() == build)
        return false;
    JOVLoginInfoTools::saveNewFeatureVersion();
    return true;
}

bool JOVToolClass::canShowUploadView()
{
    const auto appInformation = JOVLoginInfoTools::getIndexAppInformation();
    if (!appInformation)
        return false;
    const auto local = platform::core::Bundle::current().stringForInfoDictionaryKey("CFBundleShortVersionString");
    return platform::core::VersionNumber::compare(local.value_or(""), appInformation->ios_version.str()) < 0;
}

platform::graphics::Size JOVToolClass::sizeWithString(const Text& text, const platform::graphics::Font& font,
    platform::graphics::Size maxSize)
{
    platform::graphics::TextLayout::Options options;
    options.maxSize = maxSize;
    options.numberOfLines = 0;
    options.lineBreakMode = platform::graphics::LineBreakMode::wordWrap;
    return platform::graphics::TextLayout::measure(text.str(), font, options);
}

platform::graphics::AttributedString JOVToolClass::mutAttStrWithBaseStr(const Text& base, const Text& part,
    platform::graphics::Color color)
{
    platform::graphics::AttributedString attributed(base.str());
    if (part.isEmpty())
        return attributed;
    const auto found = base.str().find(part.str());
    if (found == std::string::npos)
        return attributed;
    platform::graphics::TextAttributes coloured;
    coloured.color = color;
    const auto location = Utf16::unitOffset(base.str(), found);
    attributed.addAttributes({ location, Utf16::length(part.str()) }, coloured);
    return attributed;
}
