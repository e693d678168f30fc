#pragma once

#include "platform/graphics/AttributedString.h"

#include <string>
#include <vector>

struct JOVWelfareListModel;

// The recharge offers of one game as its discount card words them: the rebate, the first-recharge
// discount, the two bound-coin discounts (each only while its status is "1") and the later-recharge
// discount, in that order, each left out when its number reads 0. They fill up to three lines, two
// offers a line, each value red in grey text.
class DiscountOffers {
public:
    struct Offer {
        // "5.00%", "9.50折".
        std::string value;
        // "5.00% 返利".
        std::string text;
    };

    DiscountOffers() = delete;

    static constexpr char lineColor[] = "#666666";
    static constexpr char valueColor[] = "#DF3F3F";
    static constexpr int lineCount = 3;

    static std::vector<Offer> offersOf(const JOVWelfareListModel& model);
    // The lines that the offers fill, one to three; none for no offer.
    static std::vector<platform::graphics::AttributedString> linesOf(const std::vector<Offer>& offers);

    // The leading number of a text as a single-precision value: "9.5折" reads 9.5; empty or
    // non-numeric text reads 0.
    static float leadingNumber(const std::string& text);
};
