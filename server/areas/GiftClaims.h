#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace demo {

// Who claimed which gift pack, and the code each got: one code per user and pack, kept until the
// server stops. Every area that shows or claims packs reads the same claims. Any thread.
class GiftClaims {
public:
    // The user's code for the pack: the one claimed before, or a new one while `left` codes remain
    // (nothing when none is left).
    std::optional<std::string> claim(const std::string& userId, const std::string& giftId, long left);
    std::optional<std::string> codeOf(const std::string& userId, const std::string& giftId) const;
    // How many users have claimed the pack.
    long claimCount(const std::string& giftId) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, std::string> m_codes;
    std::map<std::string, long> m_counts;
};

} // namespace demo
