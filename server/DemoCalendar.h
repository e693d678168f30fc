#pragma once

#include <nlohmann/json.hpp>

#include <ctime>
#include <string>

namespace demo {

// Dates the demo server makes up, on the server's local calendar: moments some days from a given
// day at a time of day, and their text as records show them. Records of what happened (payments,
// withdrawals, notices) take their days before today and what is to come (server openings) days after
// it, so that the demo reads the same on any day it is served.
class DemoCalendar {
public:
    DemoCalendar() = delete;

    // `hour`:`minute` on the day `days` days after the day of `now` (before it when negative).
    static std::time_t dayAt(std::time_t now, long days, int hour, int minute);
    // The same with the time of day as "HH:MM" (a time that is none is midnight).
    static std::time_t dayAt(std::time_t now, long days, const std::string& hourAndMinute);
    // "YYYY-MM-DD HH:MM" of `moment`.
    static std::string minuteText(std::time_t moment);
    // "YYYY.MM.DD" of `moment`, as a coupon's validity reads.
    static std::string dottedDayText(std::time_t moment);
    // "MM-DD HH:MM" of `moment`, as a server's opening reads.
    static std::string shortMinuteText(std::time_t moment);

    // Demo content names its days by how far they lie from the day it is served: in `text`, each
    // "{{DAY:n}}" becomes "MM-DD", each "{{DATE:n}}" "YYYY-MM-DD" and each "{{CN_DAY:n}}" "M月D日" of the
    // day `n` days after the day of `now` (before it when n is negative, as in "{{DAY:-3}}").
    static std::string withServedDays(std::string text, std::time_t now);
    // The same in every text of a JSON value.
    static nlohmann::json withServedDays(nlohmann::json value, std::time_t now);

private:
    static std::string formatted(std::time_t moment, const char* format);
};

} // namespace demo
