#pragma once

#include "server/areas/DemoAccount.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace demo {

// The demo's accounts, found by user id and by any of their names (account name, phone number,
// e-mail address) in the same time however many there are. Not thread-safe: its owner locks.
class AccountStore {
public:
    explicit AccountStore(std::vector<DemoAccount> accounts);

    const DemoAccount* withUserId(const std::string& userId) const;
    // The account that `name` names; of two (a phone bound where it is another's name), the older.
    const DemoAccount* named(const std::string& name) const;
    const DemoAccount* withPhone(const std::string& phone) const;
    const DemoAccount* withEmail(const std::string& email) const;
    bool isTaken(const std::string& name) const { return named(name) != nullptr; }
    std::size_t size() const { return m_accounts.size(); }

    // Changes the account, keeping its names findable; false when there is none.
    bool update(const std::string& userId, const std::function<void(DemoAccount&)>& change);
    // Keeps `made` under the next user id, unless its name or phone is taken.
    std::optional<DemoAccount> add(DemoAccount made);
    // A name no account has: `prefix` and six random digits, drawn a few times, then longer ones, so
    // that a name is found in a bounded number of draws however full the short names are.
    std::string unusedName(std::string_view prefix) const;

private:
    void index(std::size_t at);
    void unindex(std::size_t at);
    const DemoAccount* oldestNamed(const std::string& name, const std::function<bool(const DemoAccount&)>& matches) const;

    std::vector<DemoAccount> m_accounts;
    std::unordered_map<std::string, std::size_t> m_byUserId;
    std::unordered_multimap<std::string, std::size_t> m_byName;
    long m_nextUserId { 1 };
};

} // namespace demo
