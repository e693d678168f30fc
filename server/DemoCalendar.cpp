#include "server/DemoCalendar.h"

#include <string_view>

namespace demo {

std::time_t DemoCalendar::dayAt(std::time_t now, long days, int hour, int minute)
{
    std::tm local {};
    localtime_r(&now, &local);
    local.tm_mday += static_cast<int>(days);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::string DemoCalendar::minuteText(std::time_t moment)
{
    return formatted(moment, "%Y-%m-%d %H:%M");
}

std::string DemoCalendar::dottedDayText(std::time_t moment)
{
    return formatted(moment, "%Y.%m.%d");
}

std::string DemoCalendar::withRecentDays(std::string text, std::time_t now)
{
    static constexpr std::string_view opening = "{{DAYS_AGO:";
    for (std::size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at)) {
        const std::size_t digits = at + opening.size();
        const std::size_t closing = text.find("}}", digits);
        if (closing == std::string::npos || closing == digits || closing - digits > 4
            || text.find_first_not_of("0123456789", digits) < closing) {
            at = digits;
            continue;
        }
        const long days = std::stol(text.substr(digits, closing - digits));
        const std::string day = formatted(dayAt(now, -days, 12, 0), "%m-%d");
        text.replace(at, closing + 2 - at, day);
        at += day.size();
    }
    return text;
}

std::string DemoCalendar::formatted(std::time_t moment, const char* format)
{
    std::tm local {};
    localtime_r(&moment, &local);
    char written[32];
    std::strftime(written, sizeof written, format, &local);
    return written;
}

} // namespace demo
