#include "platform/core/LeadingNumber.h"

#include "platform/core/Unicode.h"

#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace platform::core {

namespace {

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

std::string_view skippingLeadingWhitespace(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const auto character = Unicode::decode(text, start);
        if (!character.valid || !Unicode::isWhitespaceOrNewline(character.codePoint))
            break;
        start += character.size;
    }
    return text.substr(start);
}

std::size_t digitsFrom(std::string_view text, std::size_t position)
{
    while (position < text.size() && isDigit(text[position]))
        ++position;
    return position;
}

// strtod follows the process's numeric locale, which may use a decimal comma; the text's "." must not.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

double LeadingNumber::doubleValue(std::string_view text)
{
    text = skippingLeadingWhitespace(text);
    std::size_t position = 0;
    if (position < text.size() && (text[position] == '+' || text[position] == '-'))
        ++position;
    const auto integerStart = position;
    position = digitsFrom(text, position);
    bool hasDigits = position > integerStart;
    if (position < text.size() && text[position] == '.') {
        const auto fractionEnd = digitsFrom(text, position + 1);
        hasDigits = hasDigits || fractionEnd > position + 1;
        position = fractionEnd;
    }
    if (!hasDigits)
        return 0;
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        auto exponent = position + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const auto exponentEnd = digitsFrom(text, exponent);
        if (exponentEnd > exponent)
            position = exponentEnd;
    }
    // Only the checked span reaches strtod, so it never reads hex, "inf" or "nan".
    const std::string number(text.substr(0, position));
    return strtod_l(number.c_str(), nullptr, cLocale());
}

long long LeadingNumber::integerValue(std::string_view text)
{
    text = skippingLeadingWhitespace(text);
    std::size_t position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    constexpr auto highest = std::numeric_limits<long long>::max();
    constexpr auto lowest = std::numeric_limits<long long>::min();
    long long value = 0;
    for (; position < text.size() && isDigit(text[position]); ++position) {
        const int digit = text[position] - '0';
        // Accumulated with the sign, so the lowest value, one beyond the highest in size, still fits.
        if (negative) {
            if (value < (lowest + digit) / 10)
                return lowest;
            value = value * 10 - digit;
        } else {
            if (value > (highest - digit) / 10)
                return highest;
            value = value * 10 + digit;
        }
    }
    return value;
}

} // namespace platform::core
