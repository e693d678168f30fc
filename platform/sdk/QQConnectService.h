#pragma once

#include "platform/sdk/VouchedToken.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::sdk {

// What QQ's servers vouch for a login with: an access token handed to one user's open id when the user
// allows the login. An operator's server asks QQ whose token it is; here it checks the token against
// the open id with the service's key. A token lives `lifetime` from when it was issued.
class QQConnectService {
public:
    static constexpr std::chrono::seconds lifetime { std::chrono::minutes(10) };

    QQConnectService() = delete;

    static std::string accessTokenFor(std::string_view openId) { return VouchedToken::issue(serviceKey, "qa", openId, VouchedToken::secondsNow()); }

    // What the token vouches for, when it is QQ's, was handed to `openId` and lives at `now` (Unix
    // seconds).
    static std::optional<VouchedToken::Vouched> check(std::string_view accessToken, std::string_view openId, std::int64_t now)
    {
        auto vouched = VouchedToken::check(serviceKey, "qa", accessToken, lifetime, now);
        if (!vouched || openId.empty() || vouched->subject != openId)
            return std::nullopt;
        return vouched;
    }

private:
    static constexpr std::string_view serviceKey = "qq-connect-demo-key:5d2e88a3";
};

} // namespace platform::sdk
