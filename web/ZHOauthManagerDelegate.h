#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Which outside service a bridge report comes from.
enum class ZHOauthType : int {
    qq = 0,
    alipay = 1,
    wechat = 2,
};

// What the QQ, WeChat and Alipay bridges report to the screen that started an operation. Every
// operation is optional: a screen overrides those it cares for, the others drop the report. A bridge
// holds its one delegate weakly, so a screen that is gone hears nothing. Main thread only.
class ZHOauthManagerDelegate {
public:
    virtual ~ZHOauthManagerDelegate() = default;

    // A login was authorised. QQ: {"access_token", "openid"}; WeChat: {"code"}.
    virtual void oauthSuccessWithoauthType(ZHOauthType, const nlohmann::json& /*callBackData*/) { }
    // Refused, cancelled, failed, without network, or (WeChat) answered with another state.
    virtual void oauthFailed(ZHOauthType) { }
    // A share's outcome came back: QQ's "&error=" number, WeChat's error code.
    virtual void shareResult(int /*code*/) { }
    // A payment finished, or an order failed its check: success 1 or 0, and the message to show.
    virtual void oauthResult(int /*success*/, ZHOauthType, const std::string& /*callBackMsg*/) { }
};
