#include "platform/core/Reachability.h"

#include "platform/core/Environment.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

namespace platform::core {

Reachability& Reachability::current()
{
    return *Environment::current().reachability;
}

namespace {

// A network the phone would call reachable over Wi-Fi or a cellular link: an interface other than
// loopback that is up and has an address. A machine whose name service cannot see the public host
// (a closed network, a test machine) still reaches servers on its own networks this way.
bool hasUsableNetwork()
{
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return false;
    bool usable = false;
    for (const ifaddrs* entry = interfaces; entry && !usable; entry = entry->ifa_next) {
        const bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        const bool loopback = entry->ifa_flags & IFF_LOOPBACK;
        const bool addressed = entry->ifa_addr
            && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        usable = up && !loopback && addressed;
    }
    ::freeifaddrs(interfaces);
    return usable;
}

bool resolves(const std::string& host)
{
    addrinfo hints {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const bool resolved = ::getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found;
    if (found)
        ::freeaddrinfo(found);
    return resolved;
}

} // namespace

bool Reachability::isReachable(const std::string& host) const
{
    if (m_forced)
        return *m_forced;
    if (host.empty())
        return false;
    return hasUsableNetwork() || resolves(host);
}

} // namespace platform::core
