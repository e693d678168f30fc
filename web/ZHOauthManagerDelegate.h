#pragma once

#include <nlohmann/json.hpp>

// Which outside service a bridge report comes from.
enum class ZHOauthType : int {
    qq = 0,
    alipay = 1,
    wechat = 2,
};

// What the QQ and WeChat bridges report to the screen that started a login. A bridge holds its
// delegate weakly, so a screen that is gone hears nothing. Main thread only.
class ZHOauthManagerDelegate {
public:
    virtual ~ZHOauthManagerDelegate() = default;

    // QQ: {"access_token", "openid"}; WeChat: {"code"}.
    virtual void oauthSuccessWithoauthType(ZHOauthType type, const nlohmann::json& callBackData) = 0;
    // Refused, cancelled, failed, without network, or (WeChat) answered with another state.
    virtual void oauthFailed(ZHOauthType type) = 0;
};
