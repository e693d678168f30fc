#pragma once

#include "platform/sdk/VouchedToken.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::sdk {

// What WeChat's servers vouch for a login with: a code handed back when the user allows the login,
// which an operator's server trades for the user's open id. Here the server reads the open id from the
// code with the service's key. A code lives `lifetime` from when it was issued.
class WechatOAuthService {
public:
    static constexpr std::chrono::seconds lifetime { std::chrono::minutes(5) };

    WechatOAuthService() = delete;

    static std::string codeFor(std::string_view openId) { return VouchedToken::issue(serviceKey, "wc", openId, VouchedToken::secondsNow()); }

    // The open id the code was handed out for (as `subject`), when it is WeChat's and lives at `now`
    // (Unix seconds).
    static std::optional<VouchedToken::Vouched> check(std::string_view code, std::int64_t now)
    {
        return VouchedToken::check(serviceKey, "wc", code, lifetime, now);
    }

private:
    static constexpr std::string_view serviceKey = "wechat-oauth-demo-key:b90f17c6";
};

} // namespace platform::sdk
