#pragma once

#include <ctime>
#include <string>

namespace demo {

// Dates the demo server makes up, on the server's local calendar: moments some days from a given
// day at a time of day, and their text as records show them. Records of what happened (payments,
// withdrawals) take their days before today, so that no record lies in the future.
class DemoCalendar {
public:
    DemoCalendar() = delete;

    // `hour`:`minute` on the day `days` days after the day of `now` (before it when negative).
    static std::time_t dayAt(std::time_t now, long days, int hour, int minute);
    // "YYYY-MM-DD HH:MM" of `moment`.
    static std::string minuteText(std::time_t moment);
    // "YYYY.MM.DD" of `moment`, as a coupon's validity reads.
    static std::string dottedDayText(std::time_t moment);
    // `text` with each "{{DAYS_AGO:n}}" of the fixtures replaced by "MM-DD" of the day `n` days
    // before the day of `now`: the short dates of recent notices stay recent, and never ahead.
    static std::string withRecentDays(std::string text, std::time_t now);

private:
    static std::string formatted(std::time_t moment, const char* format);
};

} // namespace demo
