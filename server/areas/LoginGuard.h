#pragma once

#include "server/areas/AttemptThrottle.h"

#include <optional>
#include <string>

namespace demo {

struct ApiCall;

// Who may try a secret now (a password, a code, an outside service's proof), and what each failure
// costs. Every way in asks it before it logs anyone in.
//
// A client (ApiCall::client: its address and device) is slowed down by its own failures and after
// many is locked out for a while. An account is guarded per client: wrong tries from one client slow
// and then lock that client out of the account, not its owner on another. Wrong passwords from all
// clients together slow the account's password logins down a little more, without a lock, and only
// for the clients that failed at it: a client that has not failed at the account is never refused
// for others' failures, and neither are codes, so a stranger cannot keep the owner out.
//
// Names that are no account (a made-up name, a phone without an account) are guarded like accounts,
// so that a client learns nothing from being slowed, but are counted apart: however many of them
// strangers try, no account's count is forgotten to make room for theirs.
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

    // The key of an existing account's attempts; any other key names no account.
    static std::string keyOfUser(const std::string& userId) { return "user:" + userId; }

private:
    // The counts of accounts, or of names that are none.
    struct Accounts {
        explicit Accounts(const AttemptThrottle::Clock& clock);
        AttemptThrottle fromClient;
        AttemptThrottle passwords;
    };

    static std::string perClient(const ApiCall& call, const std::string& accountKey);
    const Accounts& accountsOf(const std::string& accountKey) const;
    Accounts& accountsOf(const std::string& accountKey);

    AttemptThrottle m_clients;
    Accounts m_accounts;
    Accounts m_otherNames;
};

} // namespace demo
