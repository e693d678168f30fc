#include "platform/core/WallClock.h"

#include "platform/core/Environment.h"

#include <chrono>

namespace platform::core {

WallClock& WallClock::current()
{
    return *Environment::current().shared<WallClock>();
}

double WallClock::millisecondsSince1970() const
{
    if (m_fixed)
        return *m_fixed;
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

} // namespace platform::core
