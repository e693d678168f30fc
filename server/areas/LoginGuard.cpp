#include "server/areas/LoginGuard.h"

#include "server/DemoServer.h"

#include <algorithm>

namespace demo {

namespace {

// Strangers at one account, all together: five free failures, then waits of up to a minute, and
// after twenty within the hour none checked until the hour after the last of them.
constexpr AttemptThrottle::Rule kStrangersRule { 5, 20, std::chrono::hours(1) };
// An owner (a device of the account, a live login): three free mistakes, then waits of up to a
// minute after its last one; never a lock.
constexpr AttemptThrottle::Rule kOwnerRule { 3, 0, std::chrono::minutes(15) };

std::string deviceOf(const ApiCall& call)
{
    return field(call.fields, "equipment_num");
}

} // namespace

LoginGuard::LoginGuard(AttemptThrottle::Clock clock, LiveUser liveUser)
    : m_liveUser(std::move(liveUser))
    , m_strangersAtAccounts(kStrangersRule, clock)
    , m_strangersAtOtherNames(kStrangersRule, clock)
    , m_owners(kOwnerRule, clock)
{
}

AttemptThrottle& LoginGuard::strangersAt(const std::string& accountKey)
{
    return accountKey.starts_with(keyOfUser("")) ? m_strangersAtAccounts : m_strangersAtOtherNames;
}

const AttemptThrottle& LoginGuard::strangersAt(const std::string& accountKey) const
{
    return accountKey.starts_with(keyOfUser("")) ? m_strangersAtAccounts : m_strangersAtOtherNames;
}

std::string LoginGuard::ownerOf(const ApiCall& call, const std::string& accountKey) const
{
    if (!accountKey.starts_with(keyOfUser("")))
        return {};
    if (const auto user = m_liveUser(call.fields); user && keyOfUser(*user) == accountKey)
        return "login:" + field(call.fields, "token");
    const std::string device = deviceOf(call);
    std::lock_guard lock(m_mutex);
    const auto devices = m_devicesByAccount.find(accountKey);
    if (device.empty() || devices == m_devicesByAccount.end() || std::find(devices->second.begin(), devices->second.end(), device) == devices->second.end())
        return {};
    return "device:" + device;
}

std::optional<std::string> LoginGuard::refusal(const ApiCall& call, const std::string& accountKey) const
{
    if (const auto owner = ownerOf(call, accountKey); !owner.empty())
        return m_owners.refusal(accountKey + "\n" + owner);
    return strangersAt(accountKey).refusal(accountKey);
}

void LoginGuard::failed(const ApiCall& call, const std::string& accountKey)
{
    if (const auto owner = ownerOf(call, accountKey); !owner.empty())
        m_owners.failed(accountKey + "\n" + owner);
    else
        strangersAt(accountKey).failed(accountKey);
}

void LoginGuard::succeeded(const ApiCall& call, const std::string& accountKey)
{
    if (const auto owner = ownerOf(call, accountKey); !owner.empty())
        m_owners.succeeded(accountKey + "\n" + owner);
    admit(call, accountKey);
}

void LoginGuard::admit(const ApiCall& call, const std::string& accountKey)
{
    const std::string device = deviceOf(call);
    if (device.empty() || !accountKey.starts_with(keyOfUser("")))
        return;
    std::lock_guard lock(m_mutex);
    auto& devices = m_devicesByAccount[accountKey];
    std::erase(devices, device);
    devices.push_back(device);
    if (devices.size() > devicesKept)
        devices.pop_front();
}

} // namespace demo
