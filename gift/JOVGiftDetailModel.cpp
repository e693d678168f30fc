/*
 * Turns the server's text fields into values the pages can use and names the JSON keys that fill
 * them. Counts stay text until asked for; the two count readers feed remainingShare, which does
 * its arithmetic in double and its rounding through printed text.
 */
#include "gift/JOVGiftDetailModel.h"

#include "platform/core/LeadingNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using platform::core::LeadingNumber;

namespace {

// 512 characters hold even the largest finite double, which prints as 309 digits plus the point
// and six decimals.
std::string printedShare(const char* format, double value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

bool JOVGiftDetailModel::isReceived() const
{
    return received == Text("1");
}

double JOVGiftDetailModel::remainNumValue() const
{
    return LeadingNumber::doubleValue(remain_num.str());
}

double JOVGiftDetailModel::noviceNumValue() const
{
    return LeadingNumber::doubleValue(novice_num.str());
}

long long JOVGiftDetailModel::vipLevelValue() const
{
    return LeadingNumber::integerValue(vip.str());
}

std::string JOVGiftDetailModel::remainingShare() const
{
    const double left = remainNumValue();
    const double all = noviceNumValue();
    // A total of 0 is caught before the division and goes on as an ordinary 0, printed "0.00%".
    const double percent = all == 0 ? 0 : left / all * 100;
    if (!std::isfinite(percent))
        return "0.00%";
    // 2 of 3 prints "66.666667", is cut to "66.66" and gives 66.66%; a full pack prints
    // "100.000000", is cut to "100.0" and gives 100.00%.
    std::string text = printedShare("%lf", percent);
    if (text.size() >= 5)
        text.resize(5);
    return printedShare("%.2f%%", static_cast<double>(std::strtof(text.c_str(), nullptr)));
}

const RecordFields<JOVGiftDetailModel>& JOVGiftDetailModel::jsonFields()
{
    using R = JOVGiftDetailModel;
    static const RecordFields<R> fields {
        { "competence", &R::competence },
        { "desribe", &R::desribe },
        { "digest", &R::digest },
        { "end_time", &R::end_time },
        { "game_id", &R::game_id },
        { "game_name", &R::game_name },
        { "gift_id", &R::gift_id },
        { "giftbag_name", &R::giftbag_name },
        { "giftbag_version", &R::giftbag_version },
        { "icon", &R::icon },
        { "notice", &R::notice },
        { "novice", &R::novice },
        { "novice_num", &R::novice_num },
        { "received", &R::received },
        { "relation_game_id", &R::relation_game_id },
        { "relation_game_name", &R::relation_game_name },
        { "remain_num", &R::remain_num },
        { "sdk_version", &R::sdk_version },
        { "start_time", &R::start_time },
        { "surplus", &R::surplus },
        { "vip", &R::vip },
        { "screen_type", &R::screen_type },
    };
    return fields;
}
