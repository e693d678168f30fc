#pragma once

#include "server/areas/AttemptThrottle.h"

#include <optional>
#include <string>

namespace demo {

struct ApiCall;

// Who may try a secret now (a password, a code, an outside service's proof), and what each failure
// costs. Every way in asks it before it logs anyone in.
//
// A client (ApiCall::client) is slowed down by its own failures and after many is locked out for a
// while. An account is guarded per client: wrong tries from one client slow and then lock that client
// out of the account, not its owner on another. Wrong passwords from all clients together slow the
// account's password logins down, more gently and without a lock, and never its codes: the owner can
// always get back in by an SMS code or a recovery.
class LoginGuard {
public:
    enum class Secret { password, code, proof };

    explicit LoginGuard(AttemptThrottle::Clock clock);

    // Nothing when the call may try the secret of the account that `accountKey` names ("" while the
    // proof has not named one yet); otherwise what the user is told.
    std::optional<std::string> refusal(const ApiCall& call, const std::string& accountKey, Secret secret) const;
    void failed(const ApiCall& call, const std::string& accountKey, Secret secret);
    // A right secret forgets the account's failures from this client, and a right password those of
    // every client. The client's own failures stay: a success on one account clears no guesses at others.
    void succeeded(const ApiCall& call, const std::string& accountKey, Secret secret);

    // The key of an existing account's attempts.
    static std::string keyOfUser(const std::string& userId) { return "user:" + userId; }

private:
    static std::string perClient(const ApiCall& call, const std::string& accountKey);

    AttemptThrottle m_clients;
    AttemptThrottle m_accountsPerClient;
    AttemptThrottle m_accountPasswords;
};

} // namespace demo
