#include "platform/core/LeadingNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using platform::core::LeadingNumber;

namespace {

TEST(LeadingNumberTest, ReadsADecimalNumberFromTheStartAndIgnoresTheRest)
{
    const std::pair<std::string, double> cases[] = {
        { "1720519559", 1720519559 },
        { " \n-3.5kg", -3.5 },
        { "\u3000 42", 42 },
        { "+7", 7 },
        { ".5", 0.5 },
        { "5.", 5 },
        { "1.5e3", 1500 },
        { "2E-1", 0.2 },
        // An exponent mark without digits is not part of the number.
        { "1e", 1 },
        { "1e+", 1 },
        { "1,5", 1 },
        { "", 0 },
        { "abc", 0 },
        { "-", 0 },
        { ".", 0 },
        { "0x1A", 0 },
        { "inf", 0 },
        { "nan", 0 },
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber::doubleValue(text), value) << text;
    EXPECT_EQ(LeadingNumber::doubleValue("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(LeadingNumber::doubleValue("-1e999"), -std::numeric_limits<double>::infinity());
}

TEST(LeadingNumberTest, ReadsAnIntegerFromTheStartAndHoldsItToTheRange)
{
    constexpr auto highest = std::numeric_limits<long long>::max();
    constexpr auto lowest = std::numeric_limits<long long>::min();
    const std::pair<std::string, long long> cases[] = {
        { "12abc", 12 },
        { " -42", -42 },
        { "+5", 5 },
        { "3.9", 3 },
        { "", 0 },
        { "abc", 0 },
        { "9223372036854775807", highest },
        { "9223372036854775808", highest },
        { "-9223372036854775808", lowest },
        { "-99999999999999999999", lowest },
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(LeadingNumber::integerValue(text), value) << text;
}

} // namespace
