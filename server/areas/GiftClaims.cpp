/*
 * Hands out random gift codes, at most one per user and pack, and remembers them in memory. A
 * claim first looks for the pair's earlier code, and only a new one is generated, stored and
 * counted, all under one lock so that the codes and the counts agree.
 */
#include "server/areas/GiftClaims.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace demo {

namespace {

// Ten letters and digits, without the ones that are easily misread (0, O, 1, I).
std::string newGiftCode()
{
    static constexpr char alphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    std::array<unsigned char, 10> bytes {};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for a gift code");
    std::string code;
    // The alphabet has 32 characters once sizeof's closing null is taken off. As 256 is a multiple
    // of 32, each character is equally likely; byte 200 gives index 8, an "A".
    for (const unsigned char byte : bytes)
        code += alphabet[byte % (sizeof alphabet - 1)];
    return code;
}

} // namespace

std::optional<std::string> GiftClaims::claim(const std::string& userId, const std::string& giftId, long left)
{
    std::lock_guard lock(m_mutex);
    if (const auto found = m_codes.find({ userId, giftId }); found != m_codes.end())
        return found->second;
    if (left <= 0)
        return std::nullopt;
    const std::string code = newGiftCode();
    m_codes[{ userId, giftId }] = code;
    ++m_counts[giftId];
    return code;
}

std::optional<std::string> GiftClaims::codeOf(const std::string& userId, const std::string& giftId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_codes.find({ userId, giftId });
    return found == m_codes.end() ? std::nullopt : std::optional(found->second);
}

long GiftClaims::claimCount(const std::string& giftId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_counts.find(giftId);
    return found == m_counts.end() ? 0 : found->second;
}

} // namespace demo
