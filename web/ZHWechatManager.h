#pragma once

#include "platform/sdk/WechatApi.h"

#include <memory>
#include <string>

// The app's one bridge to WeChat. At launch it registers the app with WeChat; every URL the app is
// opened with passes through it, and WeChat's responses come back to it. Login, sharing and payment
// come with the bridges' own screens.
class ZHWechatManager : public platform::sdk::WechatApiDelegate {
public:
    static std::shared_ptr<ZHWechatManager> shareInstance();

    // Registers with WeChat with the WeChat app id and the universal link "<base>/mobile/"; without a
    // universal-link base it toasts and does not register.
    void initWithAppId();
    // Hands a returned URL to WeChat with this bridge as the receiver; answers WeChat's yes or no.
    bool handleOpenURL(const std::string& url);

    void onResponse(const platform::sdk::WechatResponse& response) override;
};
