#pragma once

#include "platform/sdk/VouchedToken.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::sdk {

// What a carrier's one-tap login service vouches for a device's number with: a token handed out ahead
// of a login, and an access token once the user has authorised the login on the carrier's page, each
// naming the number. An operator's server hands both to the service and learns the number; here it
// checks them with the service's key. Each lives `lifetime` from when it was issued.
class CarrierLoginService {
public:
    static constexpr std::chrono::seconds lifetime { std::chrono::minutes(10) };

    struct Vouched {
        std::string phoneNumber;
        // The two tokens' ids, for a check that each serves once.
        std::string tokenId;
        std::string accessTokenId;
        std::int64_t expiresAt { 0 };
    };

    CarrierLoginService() = delete;

    static std::string tokenFor(std::string_view phoneNumber) { return VouchedToken::issue(serviceKey, "ct", phoneNumber, VouchedToken::secondsNow()); }
    static std::string accessTokenFor(std::string_view phoneNumber)
    {
        return VouchedToken::issue(serviceKey, "ca", phoneNumber, VouchedToken::secondsNow());
    }

    // The number that both tokens vouch for, when both are the service's, alive at `now` (Unix
    // seconds) and for the same number.
    static std::optional<Vouched> check(std::string_view token, std::string_view accessToken, std::int64_t now)
    {
        const auto prefetched = VouchedToken::check(serviceKey, "ct", token, lifetime, now);
        const auto authorised = VouchedToken::check(serviceKey, "ca", accessToken, lifetime, now);
        if (!prefetched || !authorised || prefetched->subject != authorised->subject)
            return std::nullopt;
        return Vouched { prefetched->subject, prefetched->id, authorised->id, std::min(prefetched->expiresAt, authorised->expiresAt) };
    }

private:
    static constexpr std::string_view serviceKey = "carrier-one-tap-demo-key:7c41e09b";
};

} // namespace platform::sdk
