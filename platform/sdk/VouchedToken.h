#pragma once

#include "platform/core/Hex.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdk {

// A token that an outside service's own servers hand out and vouch for, as a login service's are: it
// names its subject (a phone number, a user's open id) and when it was issued, carries a nonce that
// tells it from every other token, and ends in a digest of all that under the service's key. Only the
// service, and those it shares its key with (the operators registered with it), can make one or tell a
// real one from a forged or altered one.
//
// Written "<kind>.<subject as hex>.<issued, Unix seconds>.<nonce>.<digest>"; the kind keeps a token of
// one sort from passing for another of the same service.
class VouchedToken {
public:
    // What a real token vouches for.
    struct Vouched {
        std::string subject;
        // The token's own id, for a check that each one serves once.
        std::string id;
        // Unix seconds after which it no longer vouches.
        std::int64_t expiresAt { 0 };
    };

    // How far ahead of the checker's clock a token's stamp may be: the issuer's clock and the
    // checker's are two clocks (and even one machine's coarse and fine clocks differ by a tick).
    static constexpr std::chrono::seconds allowedSkew { 5 };

    VouchedToken() = delete;

    // The clock that tokens are stamped with, and that a checker on the same machine reads.
    static std::int64_t secondsNow()
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    }

    static std::string issue(std::string_view key, std::string_view kind, std::string_view subject, std::int64_t issuedAt)
    {
        std::array<unsigned char, 12> nonce {};
        if (RAND_bytes(nonce.data(), static_cast<int>(nonce.size())) != 1)
            throw std::runtime_error("no random bytes for a token");
        std::string body = std::string(kind) + "." + core::Hex::encode(subject) + "." + std::to_string(issuedAt) + "." + core::Hex::encode({ reinterpret_cast<const char*>(nonce.data()), nonce.size() });
        return body + "." + digest(key, body);
    }

    // What `token` vouches for, when it is a real token of this kind, stamped no later than `now`
    // (give or take the allowed skew) and no more than `lifetime` before it.
    static std::optional<Vouched> check(std::string_view key, std::string_view kind, std::string_view token, std::chrono::seconds lifetime,
        std::int64_t now)
    {
        const auto parts = split(token);
        if (parts.size() != 5 || parts[0] != kind)
            return std::nullopt;
        const std::string_view body = token.substr(0, token.size() - parts[4].size() - 1);
        const std::string expected = digest(key, body);
        if (parts[4].size() != expected.size() || CRYPTO_memcmp(parts[4].data(), expected.data(), expected.size()) != 0)
            return std::nullopt;
        std::int64_t issuedAt = 0;
        const auto [end, error] = std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), issuedAt);
        const auto subject = core::Hex::decode(parts[1]);
        if (error != std::errc() || end != parts[2].data() + parts[2].size() || !subject)
            return std::nullopt;
        const std::int64_t expiresAt = issuedAt + lifetime.count();
        if (issuedAt > now + allowedSkew.count() || now >= expiresAt)
            return std::nullopt;
        return Vouched { *subject, std::string(kind) + ":" + std::string(parts[3]), expiresAt };
    }

private:
    static std::vector<std::string_view> split(std::string_view token)
    {
        std::vector<std::string_view> parts;
        for (std::size_t at = 0; parts.size() < 6;) {
            const auto dot = token.find('.', at);
            parts.push_back(token.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at));
            if (dot == std::string_view::npos)
                break;
            at = dot + 1;
        }
        return parts;
    }

    // 32 lower-case hex digits: the first half of an HMAC-SHA256.
    static std::string digest(std::string_view key, std::string_view body)
    {
        std::array<unsigned char, EVP_MAX_MD_SIZE> mac {};
        unsigned int length = 0;
        HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(body.data()), body.size(), mac.data(),
            &length);
        return core::Hex::encode({ reinterpret_cast<const char*>(mac.data()), std::min<std::size_t>(length, 16) });
    }
};

} // namespace platform::sdk
