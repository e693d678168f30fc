#include "server/DemoCalendar.h"

#include <charconv>
#include <string_view>

namespace demo {

namespace {

// The day `days` from the day of `now` in one of the placeholders' forms.
std::string dayText(std::time_t now, long days, std::string_view form)
{
    std::tm local {};
    const std::time_t day = DemoCalendar::dayAt(now, days, 12, 0);
    localtime_r(&day, &local);
    char written[32];
    if (form == "CN_DAY")
        std::snprintf(written, sizeof written, "%d月%d日", local.tm_mon + 1, local.tm_mday);
    else
        std::strftime(written, sizeof written, form == "DATE" ? "%Y-%m-%d" : "%m-%d", &local);
    return written;
}

} // namespace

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

std::time_t DemoCalendar::dayAt(std::time_t now, long days, const std::string& hourAndMinute)
{
    int hour = 0;
    int minute = 0;
    if (hourAndMinute.size() == 5 && hourAndMinute[2] == ':') {
        std::from_chars(hourAndMinute.data(), hourAndMinute.data() + 2, hour);
        std::from_chars(hourAndMinute.data() + 3, hourAndMinute.data() + 5, minute);
    }
    return dayAt(now, days, hour, minute);
}

std::string DemoCalendar::minuteText(std::time_t moment)
{
    return formatted(moment, "%Y-%m-%d %H:%M");
}

std::string DemoCalendar::dottedDayText(std::time_t moment)
{
    return formatted(moment, "%Y.%m.%d");
}

std::string DemoCalendar::shortMinuteText(std::time_t moment)
{
    return formatted(moment, "%m-%d %H:%M");
}

std::string DemoCalendar::withServedDays(std::string text, std::time_t now)
{
    for (std::size_t at = text.find("{{"); at != std::string::npos; at = text.find("{{", at + 1)) {
        const std::size_t colon = text.find(':', at);
        const std::size_t closing = text.find("}}", at);
        if (colon == std::string::npos || closing == std::string::npos || colon > closing)
            continue;
        const std::string_view form(text.data() + at + 2, colon - at - 2);
        if (form != "DAY" && form != "DATE" && form != "CN_DAY")
            continue;
        std::string_view number(text.data() + colon + 1, closing - colon - 1);
        if (number.starts_with('+'))
            number.remove_prefix(1);
        long days = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), days);
        if (error != std::errc() || end != number.data() + number.size() || days < -3660 || days > 3660)
            continue;
        text.replace(at, closing + 2 - at, dayText(now, days, form));
    }
    return text;
}

nlohmann::json DemoCalendar::withServedDays(nlohmann::json value, std::time_t now)
{
    if (value.is_string())
        return withServedDays(value.get<std::string>(), now);
    if (value.is_array() || value.is_object()) {
        for (auto& item : value)
            item = withServedDays(std::move(item), now);
    }
    return value;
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
