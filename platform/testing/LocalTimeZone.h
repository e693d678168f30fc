#pragma once

#include <optional>
#include <string>

namespace platform::testing {

// Sets the process's time zone (TZ) for the life of the object and restores the previous one after:
// what prints local dates is tested in a known zone, whatever the machine's is.
class LocalTimeZone {
public:
    explicit LocalTimeZone(const char* zone);
    ~LocalTimeZone();
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

} // namespace platform::testing
