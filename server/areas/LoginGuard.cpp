#include "server/areas/LoginGuard.h"

#include "server/DemoServer.h"

namespace demo {

namespace {

// One client, which may guess at many accounts: some room, then waits, locked for a quarter of an
// hour after thirty failures.
constexpr AttemptThrottle::Rule kClientRule { 20, 30, std::chrono::minutes(15) };
// One account from one client: a few free tries, then waits, locked for a quarter of an hour after ten.
constexpr AttemptThrottle::Rule kAccountFromClientRule { 3, 10, std::chrono::minutes(15) };
// One account's password from every client together: a few more free tries, then waits of up to a
// minute between the tries of the clients that failed, and no lock.
constexpr AttemptThrottle::Rule kAccountPasswordRule { 10, 0, std::chrono::minutes(15) };

} // namespace

LoginGuard::Accounts::Accounts(const AttemptThrottle::Clock& clock)
    : fromClient(kAccountFromClientRule, clock)
    , passwords(kAccountPasswordRule, clock)
{
}

LoginGuard::LoginGuard(AttemptThrottle::Clock clock)
    : m_clients(kClientRule, clock)
    , m_accounts(clock)
    , m_otherNames(clock)
{
}

std::string LoginGuard::perClient(const ApiCall& call, const std::string& accountKey)
{
    return accountKey + "@" + call.client();
}

const LoginGuard::Accounts& LoginGuard::accountsOf(const std::string& accountKey) const
{
    return accountKey.starts_with(keyOfUser("")) ? m_accounts : m_otherNames;
}

LoginGuard::Accounts& LoginGuard::accountsOf(const std::string& accountKey)
{
    return accountKey.starts_with(keyOfUser("")) ? m_accounts : m_otherNames;
}

std::optional<std::string> LoginGuard::refusal(const ApiCall& call, const std::string& accountKey, Secret secret) const
{
    if (auto refusal = m_clients.refusal(call.client()))
        return refusal;
    if (accountKey.empty())
        return std::nullopt;
    const auto& accounts = accountsOf(accountKey);
    const std::string own = perClient(call, accountKey);
    if (auto refusal = accounts.fromClient.refusal(own))
        return refusal;
    if (secret != Secret::password || !accounts.fromClient.hasFailed(own))
        return std::nullopt;
    return accounts.passwords.refusal(accountKey);
}

void LoginGuard::failed(const ApiCall& call, const std::string& accountKey, Secret secret)
{
    m_clients.failed(call.client());
    if (accountKey.empty())
        return;
    auto& accounts = accountsOf(accountKey);
    accounts.fromClient.failed(perClient(call, accountKey));
    if (secret == Secret::password)
        accounts.passwords.failed(accountKey);
}

void LoginGuard::succeeded(const ApiCall& call, const std::string& accountKey, Secret secret)
{
    auto& accounts = accountsOf(accountKey);
    accounts.fromClient.succeeded(perClient(call, accountKey));
    if (secret == Secret::password)
        accounts.passwords.succeeded(accountKey);
}

} // namespace demo
