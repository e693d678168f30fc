/*
 * Turns decimal text into whole cents and back and takes percentages, in integer arithmetic
 * throughout, so no binary fraction enters an amount.
 */
#include "server/areas/Money.h"

#include <cstdio>

namespace demo {

namespace {

// Nine whole digits and two decimals stay below 10^11, well inside a long long, so the sums in
// centsOf can't overflow.
constexpr std::size_t kMostWholeDigits = 9;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<long long> Money::centsOf(std::string_view text)
{
    const auto point = text.find('.');
    const auto whole = text.substr(0, point);
    const auto fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || whole.size() > kMostWholeDigits || (point != std::string_view::npos && (fraction.empty() || fraction.size() > 2)))
        return std::nullopt;
    long long cents = 0;
    for (const char c : whole) {
        if (!isDigit(c))
            return std::nullopt;
        cents = cents * 10 + (c - '0');
    }
    // Runs twice whatever the text holds, a missing decimal counting as 0: "12.5" goes 12, 125,
    // 1250, and "12" ends at 1200.
    for (std::size_t i = 0; i < 2; ++i) {
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (!isDigit(c))
            return std::nullopt;
        cents = cents * 10 + (c - '0');
    }
    return cents;
}

std::string Money::text(long long cents)
{
    char text[32];
    // The sign is printed apart, since -5 / 100 is 0 and would lose it: -5 gives "-0.05".
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", (cents < 0 ? -cents : cents) / 100, (cents < 0 ? -cents : cents) % 100);
    return text;
}

long long Money::percentOf(long long cents, long long percent)
{
    // Adding 50 before the division rounds: 5 percent of 150 is (750 + 50) / 100 = 8.
    return (cents * percent + 50) / 100;
}

} // namespace demo
