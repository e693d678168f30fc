/*
 * Checks a name and an ID number by form alone and answers with the message of the first check
 * that fails. The number is trimmed, matched against the province codes, then sent by its length
 * to the 18-character or the 15-digit check. The helpers read characters at fixed positions, so
 * length and digits have to be settled before they run.
 */
#include "server/areas/RealNameRule.h"

#include "server/ClientText.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace demo {

namespace {

bool isDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Needs `at + length` within the text and digits throughout; the callers check both first.
int numberAt(std::string_view text, std::size_t at, std::size_t length)
{
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

bool hasProvinceCode(std::string_view number)
{
    static constexpr std::array<std::string_view, 35> provinces { "11", "12", "13", "14", "15", "21", "22", "23", "31", "32",
        "33", "34", "35", "36", "37", "41", "42", "43", "44", "45", "46", "50", "51", "52", "53", "54", "61", "62", "63", "64",
        "65", "71", "81", "82", "91" };
    return std::find(provinces.begin(), provinces.end(), number.substr(0, 2)) != provinces.end();
}

// A month's days as the app's patterns allow them: 29 February when the year's last two digits
// divide by 4.
bool isBirthDate(int twoDigitYear, int month, int day)
{
    static constexpr std::array<int, 12> days { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12 || day < 1)
        return false;
    // Year 04 gives February 29 days and year 05 gives it 28.
    const int last = month == 2 && twoDigitYear % 4 == 0 ? 29 : days[static_cast<std::size_t>(month - 1)];
    return day <= last;
}

// Expects exactly 18 characters. The last one is left out of the digit test because it may be X.
bool isEighteenCharacterNumber(std::string_view number)
{
    if (!isDigits(number.substr(0, 17)))
        return false;
    const int century = numberAt(number, 6, 2);
    if ((century != 19 && century != 20) || !isBirthDate(numberAt(number, 8, 2), numberAt(number, 10, 2), numberAt(number, 12, 2)))
        return false;
    // Each of the first 17 digits is multiplied by the weight at its place. The sum's remainder by
    // 11 picks the check character: a sum of 167 leaves 2, and character 2 of the string is X.
    static constexpr std::array<int, 17> weights { 7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2 };
    static constexpr std::string_view checkCharacters = "10X98765432";
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
        sum += (number[i] - '0') * weights[i];
    const char last = number[17] == 'x' ? 'X' : number[17];
    return last == checkCharacters[static_cast<std::size_t>(sum % 11)];
}

// The older form has a two-digit year and no check character: "490131" from position 6 reads as
// year 49, month 1, day 31.
bool isFifteenDigitNumber(std::string_view number)
{
    return isDigits(number) && number[0] != '0' && isBirthDate(numberAt(number, 6, 2), numberAt(number, 8, 2), numberAt(number, 10, 2));
}

} // namespace

bool RealNameRule::isWellFormedIdNumber(const std::string& idCard)
{
    // Only this copy is trimmed; a caller that stores the number trims it again.
    const std::string number = ClientText::trimmed(idCard);
    if (!hasProvinceCode(number))
        return false;
    if (number.size() == 18)
        return isEighteenCharacterNumber(number);
    return number.size() == 15 && isFifteenDigitNumber(number);
}

std::optional<std::string> RealNameRule::refusal(const std::string& name, const std::string& idCard)
{
    const auto length = ClientText::utf16Length(name);
    if (length < 2 || length > 25)
        return "姓名长度需要在2-25个字符之间";
    // The name is not trimmed, so a space in it fails here.
    const auto characters = ClientText::codePoints(name);
    if (!std::all_of(characters.begin(), characters.end(), [](char32_t c) { return c >= 0x4E00 && c <= 0x9FA5; }))
        return "姓名格式错误";
    if (!isWellFormedIdNumber(idCard))
        return "证件号码错误";
    return std::nullopt;
}

} // namespace demo
