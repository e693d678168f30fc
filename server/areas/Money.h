#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace demo {

// The wallet keeps money in whole cents, so that amounts add up exactly; the app shows and sends it
// as decimal text.
class Money {
public:
    Money() = delete;

    // The cents of a decimal text of one to nine digits and at most two decimals ("12", "12.5",
    // "12.05"); nothing for any other text (signs, spaces, exponents, a third decimal, "12.").
    static std::optional<long long> centsOf(std::string_view text);
    // Yuan with two decimals: "12690.37".
    static std::string text(long long cents);
    // `percent` of `cents`, rounded half up to a cent.
    static long long percentOf(long long cents, long long percent);
};

} // namespace demo
