/*
 * Changes TZ in the environment, calling tzset() each time so that the C library rereads it.
 */
#include "platform/testing/LocalTimeZone.h"

#include <cstdlib>
#include <ctime>

namespace platform::testing {

LocalTimeZone::LocalTimeZone(const char* zone)
{
    // Copied, because setenv may invalidate the pointer getenv returned.
    if (const char* previous = std::getenv("TZ"))
        m_previous = previous;
    setenv("TZ", zone, 1);
    tzset();
}

LocalTimeZone::~LocalTimeZone()
{
    if (m_previous)
        setenv("TZ", m_previous->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace platform::testing
