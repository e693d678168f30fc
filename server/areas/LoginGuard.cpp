#include "server/areas/LoginGuard.h"

#include "server/DemoServer.h"

namespace demo {

namespace {

// One client, which may guess at many accounts: some room, then waits, locked for a quarter of an
// hour after thirty failures.
constexpr AttemptThrottle::Rule kClientRule { 20, 30, std::chrono::minutes(15) };
// One account from one client: a few free tries, then waits, locked for a quarter of an hour after ten.
constexpr AttemptThrottle::Rule kAccountFromClientRule { 3, 10, std::chrono::minutes(15) };
// One account's password from every client together: more free tries, then waits of up to a minute
// between tries, and no lock that a stranger could put on the owner.
constexpr AttemptThrottle::Rule kAccountPasswordRule { 10, 0, std::chrono::minutes(15) };

} // namespace

LoginGuard::LoginGuard(AttemptThrottle::Clock clock)
    : m_clients(kClientRule, clock)
    , m_accountsPerClient(kAccountFromClientRule, clock)
    , m_accountPasswords(kAccountPasswordRule, clock)
{
}

std::string LoginGuard::perClient(const ApiCall& call, const std::string& accountKey)
{
    return accountKey + "@" + call.client();
}

std::optional<std::string> LoginGuard::refusal(const ApiCall& call, const std::string& accountKey, Secret secret) const
{
    if (auto refusal = m_clients.refusal(call.client()))
        return refusal;
    if (accountKey.empty())
        return std::nullopt;
    if (auto refusal = m_accountsPerClient.refusal(perClient(call, accountKey)))
        return refusal;
    return secret == Secret::password ? m_accountPasswords.refusal(accountKey) : std::nullopt;
}

void LoginGuard::failed(const ApiCall& call, const std::string& accountKey, Secret secret)
{
    m_clients.failed(call.client());
    if (accountKey.empty())
        return;
    m_accountsPerClient.failed(perClient(call, accountKey));
    if (secret == Secret::password)
        m_accountPasswords.failed(accountKey);
}

void LoginGuard::succeeded(const ApiCall& call, const std::string& accountKey, Secret secret)
{
    m_accountsPerClient.succeeded(perClient(call, accountKey));
    if (secret == Secret::password)
        m_accountPasswords.succeeded(accountKey);
}

} // namespace demo
