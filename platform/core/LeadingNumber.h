#pragma once

#include <string_view>

namespace platform::core {

// A number read from the start of a text, as the phone's text type reads one: white space and line
// breaks in front are skipped, then an optional sign and as many characters as form a number are
// read, and whatever follows is ignored. A text that does not begin with a number reads as 0.
class LeadingNumber {
public:
    LeadingNumber() = delete;

    // Decimal digits with an optional fraction and exponent ("12", "-3.5", ".5", "1e3"); no hex
    // digits, "inf" or "nan". A value too large for a double reads as plus or minus infinity.
    static double doubleValue(std::string_view text);
    // Decimal digits; a value beyond the range of long long reads as its nearest limit.
    static long long integerValue(std::string_view text);
};

} // namespace platform::core
