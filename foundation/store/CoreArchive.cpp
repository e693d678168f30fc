#include "foundation/store/CoreArchive.h"

#include "platform/core/UserDefaults.h"

void CoreArchive::setStr(const std::string& str, const std::string& key)
{
    platform::core::UserDefaults::current().setString(key, str);
}

Text CoreArchive::strForKey(const std::string& key)
{
    return platform::core::UserDefaults::current().stringForKey(key);
}
