/*
 * Keeps accounts in a vector and finds them through two hash indexes that hold positions in it,
 * one by user id and one by account name, phone and e-mail together. Accounts are only appended,
 * so a position stays valid and a lower one means an older account. A change takes the account's
 * names out of the index first and enters the new ones afterwards. Returned pointers point into
 * the vector, so an added account can leave them dangling.
 */
#include "server/areas/AccountStore.h"

#include "server/DemoReplies.h"

#include <algorithm>
#include <cstdlib>

namespace demo {

namespace {

// Draws of a generated name at each length, and the longest name an account may have.
constexpr int kDrawsPerLength = 8;
constexpr std::size_t kLongestName = 15;

} // namespace

AccountStore::AccountStore(std::vector<DemoAccount> accounts)
    : m_accounts(std::move(accounts))
{
    for (std::size_t at = 0; at < m_accounts.size(); ++at) {
        index(at);
        // Ids 1001 and 1005 make the next one 1006; an id that doesn't start with a number parses
        // as 0 and leaves the counter at 1 or more.
        m_nextUserId = std::max(m_nextUserId, std::strtol(m_accounts[at].userId.c_str(), nullptr, 10) + 1);
    }
}

void AccountStore::index(std::size_t at)
{
    const auto& account = m_accounts[at];
    m_byUserId[account.userId] = at;
    for (const auto* name : { &account.account, &account.phone, &account.email }) {
        if (!name->empty())
            m_byName.emplace(*name, at);
    }
}

// Must run while the account still has the names it was indexed under. Each pass erases one entry,
// so an account whose name equals its phone, entered twice, is removed twice, and other accounts'
// entries under the same name stay.
void AccountStore::unindex(std::size_t at)
{
    const auto& account = m_accounts[at];
    for (const auto* name : { &account.account, &account.phone, &account.email }) {
        const auto [first, last] = m_byName.equal_range(*name);
        for (auto each = first; each != last; ++each) {
            if (each->second == at) {
                m_byName.erase(each);
                break;
            }
        }
    }
}

const DemoAccount* AccountStore::withUserId(const std::string& userId) const
{
    const auto found = m_byUserId.find(userId);
    return found == m_byUserId.end() ? nullptr : &m_accounts[found->second];
}

const DemoAccount* AccountStore::oldestNamed(const std::string& name, const std::function<bool(const DemoAccount&)>& matches) const
{
    if (name.empty())
        return nullptr;
    const DemoAccount* oldest = nullptr;
    std::size_t oldestAt = 0;
    const auto [first, last] = m_byName.equal_range(name);
    for (auto each = first; each != last; ++each) {
        // The multimap gives equal keys in no useful order, so positions decide which account is
        // older.
        if (matches(m_accounts[each->second]) && (!oldest || each->second < oldestAt)) {
            oldest = &m_accounts[each->second];
            oldestAt = each->second;
        }
    }
    return oldest;
}

const DemoAccount* AccountStore::named(const std::string& name) const
{
    return oldestNamed(name, [](const DemoAccount&) { return true; });
}

const DemoAccount* AccountStore::withPhone(const std::string& phone) const
{
    return oldestNamed(phone, [&](const DemoAccount& account) { return account.phone == phone; });
}

const DemoAccount* AccountStore::withEmail(const std::string& email) const
{
    return oldestNamed(email, [&](const DemoAccount& account) { return account.email == email; });
}

bool AccountStore::update(const std::string& userId, const std::function<void(DemoAccount&)>& change)
{
    const auto found = m_byUserId.find(userId);
    if (found == m_byUserId.end())
        return false;
    const std::size_t at = found->second;
    unindex(at);
    change(m_accounts[at]);
    // The user id stays what it was: it is how the account is found.
    m_accounts[at].userId = userId;
    index(at);
    return true;
}

std::optional<DemoAccount> AccountStore::add(DemoAccount made)
{
    // An empty name or phone counts as free, because lookups of an empty string find nothing.
    if (isTaken(made.account) || isTaken(made.phone))
        return std::nullopt;
    made.userId = std::to_string(m_nextUserId++);
    made.vipLevel = "0";
    m_accounts.push_back(made);
    index(m_accounts.size() - 1);
    return made;
}

// A prefix of four characters gets 6 to 11 digits, so at most 48 draws. The prefix may have at
// most nine characters: a longer one skips the loop and ends the process. The name isn't reserved
// until an account is added with it.
std::string AccountStore::unusedName(std::string_view prefix) const
{
    std::string name;
    for (std::size_t digits = 6; prefix.size() + digits <= kLongestName; ++digits) {
        for (int draw = 0; draw < kDrawsPerLength; ++draw) {
            name = std::string(prefix) + randomText(digits, "0123456789");
            if (!isTaken(name))
                return name;
        }
    }
    // Ten million million names of fifteen characters taken: the draws would not end, and neither
    // would the accounts' memory.
    std::abort();
}

} // namespace demo
