#pragma once

#include <memory>
#include <string>

// The app's one bridge to QQ. At launch it registers the app with QQ; every URL the app is opened
// with passes through it. Login, sharing and customer service come with the bridges' own screens.
class ZHQQManager {
public:
    static std::shared_ptr<ZHQQManager> shareInstance();

    // Registers with QQ: the QQ app id, universal links off, the universal-link base as the link.
    void initWithAppId();
    // Hands a returned URL to QQ; answers whether QQ took it.
    bool handleOpenURL(const std::string& url);
};
