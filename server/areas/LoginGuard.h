#pragma once

#include "server/DemoReplies.h"
#include "server/areas/AttemptThrottle.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace demo {

struct ApiCall;

// Who may try an account's password now (or a guest account's device), and who is its owner.
//
// Every client here comes from 127.0.0.1 and names its own device ("equipment_num"), so neither tells
// a stranger from the owner: a stranger names a new device for every guess. What a stranger cannot
// name is a device that has logged in to the account before (a random id that the owner's device
// made and sent with a right secret), nor a live login of the account. So:
// - Such a device, and the live login a request carries, is the account's owner: its own mistakes
//   count for it alone and slow it down (a second, then twice as long each time, up to a minute after
//   its last mistake), and nobody else's ever refuse it. It is never locked out.
// - Everyone else is a stranger, and all strangers share one count per account, whatever devices
//   they name: a few wrong passwords, then waits of up to a minute, and after twenty within the hour
//   the account refuses strangers' passwords unchecked until the hour is over. So at most twenty
//   guesses an hour are checked, however many devices they come from, and the owner goes in all the
//   while: by its device, by a code sent to its phone (which no password guessing refuses), and
//   then by its password from the device that logged in so.
// A device becomes the account's by any way in: a password, a code, a recovery, an outside service's
// proof, a registration, a new guest. An account remembers its few newest devices.
//
// Names that are no account (a made-up name, a guest name of nobody) are guarded as accounts are, so
// that a stranger learns nothing from being slowed, but counted apart: however many of them strangers
// try, no account's count is forgotten to make room for theirs.
class LoginGuard {
public:
    // The user of the live login that a request's fields carry, if they carry one.
    using LiveUser = std::function<std::optional<std::string>(const Fields& fields)>;

    // Devices an account remembers, the newest ones.
    static constexpr std::size_t devicesKept = 8;

    LoginGuard(AttemptThrottle::Clock clock, LiveUser liveUser);

    // The key under which the call tries the account as its owner: the live login of the account that
    // it carries, or its device when that device logged in to the account before; "" for a stranger.
    std::string ownerOf(const ApiCall& call, const std::string& accountKey) const;

    // Nothing when the call may try the account's secret now; otherwise what the user is told.
    std::optional<std::string> refusal(const ApiCall& call, const std::string& accountKey) const;
    void failed(const ApiCall& call, const std::string& accountKey);
    // A right secret forgets the owner's own mistakes and makes the call's device the account's.
    // Strangers' failures stay: they measure the guessing, not the owner.
    void succeeded(const ApiCall& call, const std::string& accountKey);
    // The call's device logged in to the account, or proved it holds the account's phone or address.
    void admit(const ApiCall& call, const std::string& accountKey);

    // The key of an existing account's attempts; any other key names no account.
    static std::string keyOfUser(const std::string& userId) { return "user:" + userId; }

private:
    AttemptThrottle& strangersAt(const std::string& accountKey);
    const AttemptThrottle& strangersAt(const std::string& accountKey) const;

    LiveUser m_liveUser;
    AttemptThrottle m_strangersAtAccounts;
    AttemptThrottle m_strangersAtOtherNames;
    AttemptThrottle m_owners;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, std::deque<std::string>> m_devicesByAccount;
};

} // namespace demo
