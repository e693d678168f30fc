#include "platform/core/Reachability.h"

#include "platform/core/Environment.h"

#include <netdb.h>
#include <sys/socket.h>

namespace platform::core {

Reachability& Reachability::current()
{
    return *Environment::current().reachability;
}

bool Reachability::isReachable(const std::string& host) const
{
    if (m_forced)
        return *m_forced;
    if (host.empty())
        return false;
    addrinfo hints {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const bool resolved = ::getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found;
    if (found)
        ::freeaddrinfo(found);
    return resolved;
}

} // namespace platform::core
